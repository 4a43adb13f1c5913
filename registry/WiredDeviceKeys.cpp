// Text rules of wired device keys and cable serials.
#include "WiredDeviceKeys.h"

#include "DeviceIdentity.h"
#include "RegisteredCameraRecord.h"

namespace pavo::app::wired {

using namespace record;

namespace {

const QString kMfUsbSerialPrefix = QStringLiteral("mf-usb-serial:");

} // namespace

bool isProvisionalDeviceName(const QString &name)
{
    return isV4l2PlaceholderName(name);
}

QString cableSerialFromStableKey(const QString &stableKey)
{
    const QString key = stableKey.trimmed();
    // The prefix is matched without regard to case, so a lower-cased or upper-cased key still
    // yields its serial.
    if (!key.startsWith(kMfUsbSerialPrefix, Qt::CaseInsensitive))
        return {};
    const QString tail = normalizeCableSerial(key.mid(kMfUsbSerialPrefix.size()));
    // A tail that Windows made up as an instance id says nothing about the cable, so it counts as
    // no serial.
    return tail.isEmpty() || isWindowsInstanceSerial(tail) ? QString() : tail;
}

QString recordCableSerial(const QVariantMap &record)
{
    const QString stored = normalizeCableSerial(text(record, kWiredCableSerial));
    if (!stored.isEmpty())
        return stored;
    const QString fromKey = cableSerialFromStableKey(text(record, kStableKey));
    if (!fromKey.isEmpty())
        return fromKey;
    return normalizeCableSerial(text(record, kLastWiredCableSerial));
}

bool isUnboundStableKey(const QString &stableKey)
{
    return stableKey.trimmed().startsWith(kUnboundWiredPrefix);
}

bool usbVidPidFromStableKey(const QString &stableKey, QString *usbVid, QString *usbPid)
{
    QString vid;
    QString pid;
    parseUsbVidPid(stableKey, &vid, &pid);
    // The vendor id alone decides success. On false the caller's outputs stay untouched, and
    // either pointer may be null.
    if (vid.isEmpty())
        return false;
    if (usbVid)
        *usbVid = vid;
    if (usbPid)
        *usbPid = pid;
    return true;
}

QString canonicalWindowsDevicePath(const QString &path)
{
    QString p = path.trimmed();
    if (p.isEmpty())
        return {};
    // All three prefixes are four characters long, so mid(4) drops exactly the prefix before the
    // common one is put in front.
    if (p.startsWith(QLatin1String("//?/")) || p.startsWith(QLatin1String("//./"))
        || p.startsWith(QLatin1String("\\\\.\\")))
        p = QStringLiteral("\\\\?\\") + p.mid(4);
    p = p.toLower();
    const qsizetype suffix = p.lastIndexOf(QLatin1String("#{"));
    if (suffix > 0)
        p.truncate(suffix);
    // Reached with effect only when no "#{" part was cut, as that cut already removes what follows
    // it.
    if (p.endsWith(QLatin1String("\\global")))
        p.chop(7);
    return p;
}

bool isSameDeviceKey(const QString &recordKey, const QString &deviceKey)
{
    const QString a = recordKey.trimmed();
    const QString b = deviceKey.trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Has to come before the equality test: two identical placeholder or fallback keys do not
    // prove that it is the same device.
    if (a.startsWith(kUnboundWiredPrefix) || isCapsFallbackStableKey(b) || b.startsWith(kUnboundWiredPrefix))
        return false;
    if (a == b)
        return true;
    // The spelling is relaxed only when both keys are device paths; other keys have to match to
    // the letter.
    return isWindowsDevicePath(a) && isWindowsDevicePath(b)
        && canonicalWindowsDevicePath(a) == canonicalWindowsDevicePath(b);
}

} // namespace pavo::app::wired
