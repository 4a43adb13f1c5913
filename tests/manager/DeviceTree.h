#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

namespace pavo::test {

// A file-system root shaped like the one the camera manager reads: video
// nodes under dev/, udev links under dev/v4l/by-path and dev/v4l/by-id, and
// a device tree in which sys/class/video4linux/<node>/device leads to the
// USB interface, whose parent is the USB device with the attribute files.
class DeviceTree
{
public:
    QString root() const { return m_dir.path(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // A plain file standing in for the character device dev/<node>.
    void addNode(const QString &node) const
    {
        QDir().mkpath(path(QStringLiteral("dev")));
        QFile file(path(QStringLiteral("dev/") + node));
        file.open(QIODevice::WriteOnly);
    }

    // dev/v4l/<folder>/<name> -> dev/<node> (which may not exist).
    void addLink(const QString &folder, const QString &name, const QString &node) const
    {
        const QString dir = path(QStringLiteral("dev/v4l/") + folder);
        QDir().mkpath(dir);
        QFile::link(path(QStringLiteral("dev/") + node), dir + QLatin1Char('/') + name);
    }

    // The USB device behind <node>, with extraLevels folders between it and
    // the video interface; returns the USB device folder.
    QString addUsbDevice(const QString &node, const QMap<QString, QByteArray> &attributes, int extraLevels = 0)
    {
        const QString usbDevice =
            path(QStringLiteral("sys/devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(++m_usbDevices));
        QString interface = usbDevice;
        for (int i = 0; i < extraLevels; ++i)
            interface += QStringLiteral("/nested%1").arg(i);
        interface += QStringLiteral("/1-%1:1.0").arg(m_usbDevices);
        const QString nodeFolder = interface + QStringLiteral("/video4linux/") + node;
        QDir().mkpath(nodeFolder);
        QDir().mkpath(path(QStringLiteral("sys/class/video4linux")));
        QFile::link(nodeFolder, path(QStringLiteral("sys/class/video4linux/") + node));
        QFile::link(interface, nodeFolder + QStringLiteral("/device"));
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            QFile file(usbDevice + QLatin1Char('/') + it.key());
            file.open(QIODevice::WriteOnly);
            file.write(it.value());
        }
        return usbDevice;
    }

private:
    QTemporaryDir m_dir;
    int m_usbDevices = 0;
};

} // namespace pavo::test
