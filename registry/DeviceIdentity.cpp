/*
 * Turns the paths, keys and serial texts that describe a video device into comparable forms, and
 * sorts stable keys by kind. normalizeVideoDevicePath is the base of most of it: the key tests,
 * the link lookup and the sysfs reads use it to tell a video node from other text. The key tests
 * exclude one another through isDirectKeyForm, so a key with a known prefix is not taken for a
 * Windows path or a capability key. Failure is reported by an empty string or false, not by an
 * error.
 */
#include "DeviceIdentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace pavo::app {

namespace {

bool startsWithAnyCase(const QString &text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Keys whose form is settled by a prefix or a video node path. The looser substring tests below
// ask this first, because a by-id name may itself contain text such as "vid_".
bool isDirectKeyForm(const QString &trimmed)
{
    return startsWithAnyCase(trimmed, QLatin1String("mf-usb-serial:"))
        || trimmed.startsWith(QLatin1String("v4l2-by-id:")) || trimmed.startsWith(QLatin1String("v4l2-by-path:"))
        || !normalizeVideoDevicePath(trimmed).isEmpty();
}

bool isHangul(QChar c)
{
    const ushort u = c.unicode();
    // The Unicode blocks for Hangul: Jamo, compatibility Jamo, extended A, syllables and extended
    // B.
    return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F) || (u >= 0xA960 && u <= 0xA97F)
        || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xD7B0 && u <= 0xD7FF);
}

bool isSerialCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char('_');
}

} // namespace

QString cameraIdForStableKey(const QString &stableKey)
{
    // The key is hashed exactly as given, so a stray space or a change of case gives another id.
    // Changing the hash or the length would change the id of each known camera.
    const QByteArray digest = QCryptographicHash::hash(stableKey.toUtf8(), QCryptographicHash::Md5).toHex();
    return QStringLiteral("cam_") + QString::fromLatin1(digest.left(12));
}

QString normalizeVideoDevicePath(const QString &text)
{
    QString t = text.trimmed();
    if (startsWithAnyCase(t, QLatin1String("v4l2:")))
        t = t.mid(5);
    if (t.isEmpty())
        return {};
    // Collapses doubled slashes and dot segments, so "/dev//video0" and "/dev/video0" give one
    // result.
    t = QDir::cleanPath(t);
    if (t.startsWith(QLatin1String("/dev/video")))
        return t;
    // The size test guards at(5). "video2" becomes "/dev/video2", while "videocard" has no digit
    // there and is refused.
    if (t.startsWith(QLatin1String("video")) && t.size() >= 6 && t.at(5).isDigit())
        return QStringLiteral("/dev/") + t;
    return {};
}

QString v4l2PathKey(const QString &path)
{
    const QString node = normalizeVideoDevicePath(path);
    if (!node.isEmpty())
        return QStringLiteral("v4l2:") + node.toLower();
    QString key = path.trimmed().toLower();
    // "usb#vid_1234&pid_0001#7&2a#{guid}" is cut to "usb#vid_1234&pid_0001#7&2a", so the
    // interfaces of one device share a key. An index of 0 is left alone, as cutting there would
    // empty the key.
    const qsizetype interfaceClass = key.lastIndexOf(QLatin1String("#{"));
    if (interfaceClass > 0)
        key.truncate(interfaceClass);
    return key;
}

QString v4l2LinkNameFor(const QString &devicePath, const QString &folder)
{
    QString node = normalizeVideoDevicePath(devicePath);
    if (node.isEmpty())
        node = devicePath.trimmed();
    // Resolves symbolic links and is empty for a missing file. Leaving early on empty matters: a
    // broken link in the folder also resolves to empty and would otherwise match.
    const QString target = QFileInfo(node).canonicalFilePath();
    if (target.isEmpty())
        return {};
    const QString folderPath = folder.trimmed();
    const QDir dir(folderPath);
    // An empty path makes QDir mean the current directory, so it is refused explicitly.
    if (folderPath.isEmpty() || !dir.exists())
        return {};
    // udev's links point at character devices, which only the System filter
    // lists; broken links are listed too and fail the canonical-path test.
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
    // The listing is unsorted, so sorting makes the fallback match the same on each run.
    std::sort(names.begin(), names.end());
    QString firstMatch;
    for (const QString &name : std::as_const(names)) {
        if (QFileInfo(dir.filePath(name)).canonicalFilePath() != target)
            continue;
        if (name.contains(QLatin1String("-video-index0")))
            return name;
        if (firstMatch.isEmpty())
            firstMatch = name;
    }
    return firstMatch;
}

QString stableKeyKind(const QString &stableKey)
{
    const QString key = stableKey.trimmed();
    if (key.isEmpty())
        return QStringLiteral("empty");
    // Must come before the Windows path test: isDirectKeyForm does not list this prefix, so a key
    // with "vid_" after it would be reported as a device path.
    if (key.startsWith(QLatin1String("unbound-wired:")))
        return QStringLiteral("unbound-wired");
    if (key.startsWith(QLatin1String("v4l2-by-path:")))
        return QStringLiteral("v4l2-by-path");
    if (key.startsWith(QLatin1String("v4l2-by-id:")))
        return QStringLiteral("v4l2-by-id");
    if (!normalizeVideoDevicePath(key).isEmpty())
        return QStringLiteral("v4l2-path");
    if (startsWithAnyCase(key, QLatin1String("mf-usb-serial:")))
        return QStringLiteral("mf-usb-serial");
    if (isWindowsDevicePath(key))
        return QStringLiteral("win-device-path");
    if (isCapsFallbackStableKey(key))
        return QStringLiteral("caps-fallback");
    return QStringLiteral("other");
}

void parseUsbVidPid(const QString &text, QString *vid, QString *pid)
{
    // Accepts both "vid_1234&pid_5678" and "VID:1234 PID:5678"; at most 24 characters may stand
    // between the two ids.
    static const QRegularExpression kPattern(QStringLiteral("vid[_:]([0-9a-f]{4}).{0,24}pid[_:]([0-9a-f]{4})"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kPattern.match(text);
    if (!match.hasMatch())
        return;
    if (vid)
        *vid = match.captured(1).toUpper();
    if (pid)
        *pid = match.captured(2).toUpper();
}

QString normalizeUsbId(const QString &text)
{
    QString t = text.trimmed();
    if (startsWithAnyCase(t, QLatin1String("0x")))
        t = t.mid(2);
    t = t.toUpper();
    // Long texts keep their last four characters and short ones are padded, so "0x46d" becomes
    // "046D" and "0000046d" does too. The digit check comes after the padding, which is why a
    // blank text gives "0000" while "xyz" gives an empty result.
    if (t.size() > 4)
        t = t.right(4);
    while (t.size() < 4)
        t.prepend(QLatin1Char('0'));
    for (QChar c : t) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return {};
    }
    return t;
}

bool hasUsbId(const QString &text)
{
    const QString id = normalizeUsbId(text);
    // Zero is what a blank text normalizes to, so both mean that no id is known.
    return !id.isEmpty() && id != QLatin1String("0000");
}

QString readSysfsUsbAttribute(const QString &devicePath, const QString &attribute, const QString &sysfsRoot)
{
    const QString node = normalizeVideoDevicePath(devicePath);
    if (node.isEmpty() || attribute.trimmed().isEmpty())
        return {};
    QString root = sysfsRoot.isEmpty() ? QStringLiteral("/") : QDir::cleanPath(sysfsRoot);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QString dir = root + QStringLiteral("sys/class/video4linux/") + QFileInfo(node).fileName()
        + QStringLiteral("/device");
    // The "device" entry is normally a symbolic link. Resolving it first makes the climb below
    // follow the real device tree instead of the class folder.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    if (!canonical.isEmpty())
        dir = canonical;
    // The USB attributes sit on a folder above the video interface, so the search moves up one
    // parent at a time, for at most 12 folders. A file that is missing or blank does not end it.
    for (int level = 0; level < 12; ++level) {
        QFile file(dir + QLatin1Char('/') + attribute);
        if (file.open(QIODevice::ReadOnly)) {
            const QString value = QString::fromUtf8(file.readAll()).trimmed();
            if (!value.isEmpty())
                return value;
        }
        const QString parent = QFileInfo(dir + QStringLiteral("/..")).canonicalFilePath();
        // At the file system root the parent resolves to the folder itself, which ends the climb.
        if (parent.isEmpty() || parent == dir)
            break;
        dir = parent;
    }
    return {};
}

SysfsUsbIdentity readSysfsUsbIdentity(const QString &devicePath, const QString &sysfsRoot)
{
    SysfsUsbIdentity identity;
    if (normalizeVideoDevicePath(devicePath).isEmpty())
        return identity;
    // An attribute that cannot be read comes back blank and is stored as "0000", not as empty. Use
    // hasUsbId to test these fields; they are empty only when the path is not a video node or the
    // text is not hexadecimal.
    identity.usbVid = normalizeUsbId(readSysfsUsbAttribute(devicePath, QStringLiteral("idVendor"), sysfsRoot));
    identity.usbPid = normalizeUsbId(readSysfsUsbAttribute(devicePath, QStringLiteral("idProduct"), sysfsRoot));
    identity.serial = readSysfsUsbAttribute(devicePath, QStringLiteral("serial"), sysfsRoot).trimmed();
    return identity;
}

QString normalizeCableSerial(const QString &text)
{
    return text.trimmed().toLower();
}

bool isWindowsDevicePath(const QString &key)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || isDirectKeyForm(trimmed))
        return false;
    const QString lower = trimmed.toLower();
    // Lower-casing first makes these tests ignore case. The last two cover the Windows device
    // prefix written with backslashes or with forward slashes.
    return lower.contains(QLatin1String("vid_")) || lower.contains(QLatin1String("usb#"))
        || lower.startsWith(QLatin1String("\\\\?\\")) || lower.startsWith(QLatin1String("//?/"));
}

bool isCapsFallbackStableKey(const QString &stableKey)
{
    const QString trimmed = stableKey.trimmed();
    if (trimmed.isEmpty() || isDirectKeyForm(trimmed) || isWindowsDevicePath(trimmed))
        return false;
    // The expected form is a name, a bar and a media type, as in "USB Camera|video/x-raw". An
    // index below 1 means no bar or no name before it.
    const qsizetype bar = trimmed.indexOf(QLatin1Char('|'));
    if (bar < 1)
        return false;
    const QString caps = trimmed.mid(bar + 1).trimmed();
    return !caps.isEmpty() && caps.contains(QLatin1Char('/'))
        && (caps.contains(QLatin1String("video/"), Qt::CaseInsensitive)
            || caps.contains(QLatin1String("image/"), Qt::CaseInsensitive)
            || caps.contains(QLatin1String("audio/"), Qt::CaseInsensitive));
}

bool isPlaceholderSerialWord(const QString &lowerText)
{
    static const QStringList kWords = {
        QStringLiteral("microsoft"), QStringLiteral("windows"), QStringLiteral("unknown"), QStringLiteral("none"),
        QStringLiteral("null"), QStringLiteral("n/a"), QStringLiteral("na"), QStringLiteral("undefined"),
        QStringLiteral("default"), QStringLiteral("serial"), QStringLiteral("oem"), QStringLiteral("string"),
        QStringLiteral("to be filled by o.e.m."), QStringLiteral("to be filled by o.e.m"),
    };
    // Expects lower-case input and compares the whole text, so "default" matches but "default1"
    // does not.
    return lowerText.isEmpty() || kWords.contains(lowerText);
}

bool isUsbHostControllerName(const QString &lowerText)
{
    static const QStringList kPhrases = {
        QStringLiteral("usb host controller"), QStringLiteral("host controller"), QStringLiteral("standard usb"),
        QStringLiteral("root hub"), QStringLiteral("generic usb"), QStringLiteral("표준 usb"),
        QStringLiteral("호스트 컨트롤러"), QStringLiteral("루트 허브"),
    };
    for (const QString &phrase : kPhrases) {
        if (lowerText.contains(phrase))
            return true;
        // Compares again without spaces, so "roothub" is caught by "root hub".
        QString squeezed = phrase;
        squeezed.remove(QLatin1Char(' '));
        if (QString(lowerText).remove(QLatin1Char(' ')).contains(squeezed))
            return true;
    }
    return false;
}

bool isV4l2PlaceholderName(const QString &name)
{
    static const QRegularExpression kPattern(QStringLiteral("^[0-9A-Fa-f]{1,4}\\s*\\(\\s*V4L2\\s*\\)$"));
    return kPattern.match(name.trimmed()).hasMatch();
}

bool isWindowsInstanceSerial(const QString &text)
{
    // Matches instance ids such as "6&1a2b3c&0&2", which Windows generates for a device that has
    // no usable serial of its own.
    static const QRegularExpression kInstanceId(QStringLiteral("^\\d+&[0-9a-f]+&\\d+(?:&\\d+)?$"));
    const QString trimmed = text.trimmed();
    // True means rejected throughout this method, so an empty text counts as unusable.
    if (trimmed.isEmpty())
        return true;
    if (trimmed.contains(QLatin1Char('\\')) || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('#'))
        || trimmed.contains(QLatin1Char(':')))
        return true;
    const QString lower = trimmed.toLower();
    if (kInstanceId.match(lower).hasMatch() || lower.size() < 2 || isPlaceholderSerialWord(lower))
        return true;
    if (trimmed.startsWith(QLatin1Char('(')) || trimmed.startsWith(QLatin1Char(')'))
        || trimmed.endsWith(QLatin1Char(')')) || trimmed.endsWith(QLatin1Char('(')))
        return true;
    for (QChar c : trimmed) {
        if (isHangul(c) || c.isSpace())
            return true;
    }
    if (isUsbHostControllerName(lower))
        return true;
    for (QChar c : trimmed) {
        if (!isSerialCharacter(c))
            return true;
    }
    // Filler serials repeat one digit or the letter f: "0000" and "FFFF" are rejected, "000" is
    // too short for this test and "aaaa" passes.
    if (lower.size() >= 4) {
        const QChar first = lower.at(0);
        if ((first.isDigit() || first == QLatin1Char('f'))
            && std::all_of(lower.cbegin(), lower.cend(), [first](QChar c) { return c == first; }))
            return true;
    }
    return false;
}

} // namespace pavo::app
