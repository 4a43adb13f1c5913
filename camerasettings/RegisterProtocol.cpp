/*
 * Translates between register values and the bytes on the serial line, and holds the small text
 * helpers that go with them. Requests are built byte by byte and replies are checked before their
 * value is read; the encode and decode pairs then map that 32-bit value to levels and switches.
 * Nothing here opens a port or keeps state.
 */
#include "RegisterProtocol.h"

#include <QStringList>

namespace pavo::app {

namespace {
constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kReadCommand = 0x20;
constexpr char kWriteCommand = 0x10;
} // namespace

QByteArray buildReadRequest(quint16 address)
{
    QByteArray frame;
    frame.append(kStx).append(kReadCommand).append(char(address >> 8)).append(char(address & 0xFF)).append(kEtx);
    return frame;
}

QByteArray buildWriteRequest(quint16 address, quint32 value)
{
    QByteArray frame;
    frame.append(kStx).append(kWriteCommand).append(char(address >> 8)).append(char(address & 0xFF));
    // Highest byte first: value 1 for register 0x801F gives 02 10 80 1F 00 00 00 01 03.
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.append(char((value >> shift) & 0xFF));
    frame.append(kEtx);
    return frame;
}

std::optional<quint32> parseReadReply(const QByteArray &reply)
{
    // The size is tested first, which keeps the fixed positions read after it in range.
    if (reply.size() != kReadReplySize || reply.at(0) != kStx || reply.at(8) != kEtx)
        return std::nullopt;
    quint32 value = 0;
    // Bytes 4 to 7 hold the value. The quint8 cast matters where char is signed: a byte such as
    // 0x80 would otherwise be sign-extended and overwrite the higher bits.
    for (int i = 4; i < 8; ++i)
        value = (value << 8) | quint8(reply.at(i));
    return value;
}

quint32 encodeLevelRegister(quint8 tag, int level)
{
    // Tag 0x34 with level 5 gives 0x34050000. The level is masked, not clamped, so 300 is stored
    // as 44; callers must keep it within 0 to 255.
    return (quint32(tag) << 24) | ((quint32(level) & 0xFF) << 16);
}

int decodeLevel(quint32 value)
{
    return int((value >> 16) & 0xFF);
}

quint32 encodeFlipMirrorFocusRegister(int mirror, int flip, int focus)
{
    // With mirror 1, flip 0 and focus 1 the result is 0x10001: bit 0 because flip is off, bit 16
    // because focus is on.
    quint32 value = 0;
    if (!flip)
        value |= 0x1;
    if (!mirror)
        value |= 0x100;
    if (focus)
        value |= 0x10000;
    return value;
}

void decodeFlipMirrorFocusRegister(quint32 value, int *mirror, int *flip, int *focus)
{
    // A null pointer skips that switch, so a caller can ask for just the ones it needs.
    if (flip)
        *flip = (value & 0x1) ? 0 : 1;
    if (mirror)
        *mirror = (value & 0x100) ? 0 : 1;
    if (focus)
        *focus = (value & 0x10000) ? 1 : 0;
}

QString formatSerialBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("(none)");
    QStringList pairs;
    for (char byte : bytes)
        pairs.append(QStringLiteral("%1").arg(quint8(byte), 2, 16, QLatin1Char('0')).toUpper());
    return pairs.join(QLatin1Char(' '));
}

QString formatRegisterAddress(quint16 address)
{
    return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0'));
}

bool isSettingsPortOpenError(const QString &text)
{
    using namespace serialtext;
    for (const char *exact : {kNoPort, kPortPermission, kPortOpen, kPortOpenTimeout, kPortOpenFailed}) {
        if (text == QString::fromUtf8(exact))
            return true;
    }
    // Matched by its first sentence, because kPortNotFound goes on with advice after it.
    return text.startsWith(QStringLiteral("설정 포트를 찾을 수 없습니다"));
}

EnvSwitch parseEnvSwitch(const QString &value)
{
    const QString text = value.trimmed().toLower();
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("off")
        || text == QLatin1String("no"))
        return EnvSwitch::Off;
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("on")
        || text == QLatin1String("yes"))
        return EnvSwitch::On;
    // Empty and unknown text both land here, so a mistyped value acts as if none were given.
    return EnvSwitch::Default;
}

} // namespace pavo::app
