#pragma once

#include <QString>

// Identity of a discovered video device: the kinds of stable key, the
// preview camera id derived from it, USB ids and serial numbers read from
// the device tree. Stateless; callable from any thread.
namespace pavo::app {

struct SysfsUsbIdentity
{
    QString serial;
    QString usbVid;
    QString usbPid;
};

// "cam_" + the first 12 hexadecimal digits of the MD5 of the key (untrimmed).
QString cameraIdForStableKey(const QString &stableKey);

// "/dev/videoN" for a video node path ("v4l2:" prefix and "videoN" accepted),
// otherwise empty.
QString normalizeVideoDevicePath(const QString &text);

// "v4l2:" + the node path for a video node; otherwise the lower-cased path,
// cut before its last "#{" (the interface class of a Windows device path).
QString v4l2PathKey(const QString &path);

// The name of the entry of folder that resolves to the device's node; an
// entry ending a "-video-index0" name wins over the others, which are taken
// in name order. Empty when the node or the folder does not exist.
QString v4l2LinkNameFor(const QString &devicePath, const QString &folder);

// The form of a stable key: "empty", "unbound-wired", "v4l2-by-path",
// "v4l2-by-id", "v4l2-path", "mf-usb-serial", "win-device-path",
// "caps-fallback" or "other".
QString stableKeyKind(const QString &stableKey);

// The first "vid_XXXX ... pid_XXXX" pair of the text, upper-cased; the
// outputs are left untouched when there is none.
void parseUsbVidPid(const QString &text, QString *vid, QString *pid);

// Four upper-case hexadecimal digits; "0000" for a blank text, empty when the
// text is not a USB id.
QString normalizeUsbId(const QString &text);
bool hasUsbId(const QString &text);

// Reads one attribute from the nearest folder above the video interface that
// has it. An empty root means "/"; tests pass a fixture tree.
QString readSysfsUsbAttribute(const QString &devicePath, const QString &attribute, const QString &sysfsRoot);
SysfsUsbIdentity readSysfsUsbIdentity(const QString &devicePath, const QString &sysfsRoot = QString());

QString normalizeCableSerial(const QString &text);
bool isWindowsDevicePath(const QString &key);
// A device known only by its name and capabilities: the key changes with any
// camera that reports the same name, so it cannot identify a camera.
bool isCapsFallbackStableKey(const QString &stableKey);
// True when the text cannot serve as a USB serial number.
bool isWindowsInstanceSerial(const QString &text);
bool isPlaceholderSerialWord(const QString &lowerText);
bool isUsbHostControllerName(const QString &lowerText);
// The name a device reports when it has no product name, such as "1234 (V4L2)".
bool isV4l2PlaceholderName(const QString &name);

} // namespace pavo::app
