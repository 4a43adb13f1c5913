#include "TestRegistry.h"

#include "DeviceIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pavo::app;

namespace {

// A device tree shaped like the kernel's: the class link points into the
// device folders, the video interface's "device" link to the USB
// interface, whose parent is the USB device with the attribute files.
class SysfsFixture
{
public:
    explicit SysfsFixture(int extraLevels = 0)
    {
        m_usbDevice = root() + QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2");
        QString interface = m_usbDevice;
        for (int i = 0; i < extraLevels; ++i)
            interface += QStringLiteral("/nested%1").arg(i);
        interface += QStringLiteral("/1-2:1.0");
        const QString node = interface + QStringLiteral("/video4linux/video2");
        QDir().mkpath(node);
        QDir().mkpath(root() + QStringLiteral("/sys/class/video4linux"));
        QFile::link(node, root() + QStringLiteral("/sys/class/video4linux/video2"));
        QFile::link(interface, node + QStringLiteral("/device"));
    }

    QString root() const { return m_dir.path(); }

    void writeAttribute(const QString &name, const QByteArray &value) const
    {
        QFile file(m_usbDevice + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(value);
    }

private:
    QTemporaryDir m_dir;
    QString m_usbDevice;
};

} // namespace

class DeviceIdentityTest : public QObject
{
    Q_OBJECT
private slots:
    void videoDevicePath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare node name") << "video3" << "/dev/video3";
        QTest::newRow("prefixed and untidy") << "  V4L2:/dev//video0/ " << "/dev/video0";
        QTest::newRow("dot segments") << "/dev/x/../video1" << "/dev/video1";
        QTest::newRow("no digit after video") << "videoX" << "";
        QTest::newRow("other node") << "/dev/media0" << "";
        QTest::newRow("upper-case node") << "/dev/Video2" << "";
        QTest::newRow("by-path key") << "v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0" << "";
        QTest::newRow("empty") << "" << "";
    }
    void videoDevicePath()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(normalizeVideoDevicePath(input), expected);
    }

    void usbIds_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("hasId");
        QTest::newRow("hex prefix") << "0x1d6b" << "1D6B" << true;
        QTest::newRow("padded") << "abc" << "0ABC" << true;
        QTest::newRow("last four kept") << "12345" << "2345" << true;
        QTest::newRow("not hex") << "xyz1" << "" << false;
        QTest::newRow("blank means none") << "  " << "0000" << false;
        QTest::newRow("zero id") << "0" << "0000" << false;
    }
    void usbIds()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, hasId);
        QCOMPARE(normalizeUsbId(input), expected);
        QCOMPARE(hasUsbId(input), hasId);
    }

    void keyKinds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("capsFallback");
        QTest::addColumn<bool>("windowsPath");
        QTest::newRow("name and video caps") << "USB Camera|video/x-raw, format=(string)YUY2" << true << false;
        QTest::newRow("image caps any case") << "Cam | Image/JPEG" << true << false;
        QTest::newRow("caps without media type") << "Cam|format=YUY2" << false << false;
        QTest::newRow("bar first") << "|video/x-raw" << false << false;
        QTest::newRow("name and empty caps") << "Cam|" << false << false;
        QTest::newRow("by-path") << "v4l2-by-path:pci-0|video/x-raw" << false << false;
        QTest::newRow("video node") << "v4l2:/dev/video0" << false << false;
        QTest::newRow("mf serial any case") << "MF-USB-SERIAL:abc|video/x" << false << false;
        QTest::newRow("windows interface path") << "\\\\?\\USB#VID_0C45&PID_6366#7&2F0C&0&0000#{guid}\\global"
                                                << false << true;
        QTest::newRow("windows slash form") << "//?/something" << false << true;
        QTest::newRow("windows path with caps") << "usb#vid_1|video/x-raw" << false << true;
        QTest::newRow("blank") << "   " << false << false;
    }
    void keyKinds()
    {
        QFETCH(QString, key);
        QFETCH(bool, capsFallback);
        QFETCH(bool, windowsPath);
        QCOMPARE(isCapsFallbackStableKey(key), capsFallback);
        QCOMPARE(isWindowsDevicePath(key), windowsPath);
    }

    void unusableSerials_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("unusable");
        QTest::newRow("instance id") << "6&1A2B3C&0&2" << true;
        QTest::newRow("plain serial") << "SN-0042_a.b" << false;
        QTest::newRow("zeros") << "0000" << true;
        QTest::newRow("all f") << "FFFFFFFF" << true;
        QTest::newRow("repeated letter other than f") << "aaaa" << false;
        QTest::newRow("two characters") << "AB" << false;
        QTest::newRow("one character") << "A" << true;
        QTest::newRow("placeholder words") << " To Be Filled By O.E.M. " << true;
        QTest::newRow("blank inside") << "AB CD" << true;
        QTest::newRow("hangul") << "AB가" << true;
        QTest::newRow("host controller") << "RootHub" << true;
        QTest::newRow("path characters") << "ab/cd" << true;
        QTest::newRow("parenthesised") << "(abc)" << true;
        QTest::newRow("empty") << "" << true;
    }
    void unusableSerials()
    {
        QFETCH(QString, serial);
        QFETCH(bool, unusable);
        QCOMPARE(isWindowsInstanceSerial(serial), unusable);
    }

    void cameraIdHashesTheUntrimmedKey()
    {
        QCOMPARE(cameraIdForStableKey(QStringLiteral("v4l2:/dev/video0")), QStringLiteral("cam_81fcf06978aa"));
        QVERIFY(cameraIdForStableKey(QStringLiteral(" v4l2:/dev/video0")) != QStringLiteral("cam_81fcf06978aa"));
        QCOMPARE(normalizeCableSerial(QStringLiteral("  AbC12 ")), QStringLiteral("abc12"));
    }

    void sysfsIdentityIsReadFromTheUsbDevice()
    {
        SysfsFixture tree;
        tree.writeAttribute(QStringLiteral("idVendor"), "1d6b\n");
        tree.writeAttribute(QStringLiteral("idProduct"), "0104\n");
        tree.writeAttribute(QStringLiteral("serial"), "  CAB-77 \n");
        for (const QString &key : {QStringLiteral("v4l2:/dev/video2"), QStringLiteral("/dev/video2")}) {
            const SysfsUsbIdentity identity = readSysfsUsbIdentity(key, tree.root());
            QCOMPARE(identity.usbVid, QStringLiteral("1D6B"));
            QCOMPARE(identity.usbPid, QStringLiteral("0104"));
            QCOMPARE(identity.serial, QStringLiteral("CAB-77"));
        }
    }

    void sysfsIdentityOfMissingOrForeignDevices()
    {
        SysfsFixture tree;
        tree.writeAttribute(QStringLiteral("idVendor"), "1d6b");
        // No product id and no serial: ids read as "0000", the serial empty.
        SysfsUsbIdentity identity = readSysfsUsbIdentity(QStringLiteral("/dev/video2"), tree.root());
        QCOMPARE(identity.usbVid, QStringLiteral("1D6B"));
        QCOMPARE(identity.usbPid, QStringLiteral("0000"));
        QCOMPARE(identity.serial, QString());

        identity = readSysfsUsbIdentity(QStringLiteral("/dev/video9"), tree.root());
        QCOMPARE(identity.usbVid, QStringLiteral("0000"));
        QCOMPARE(identity.usbPid, QStringLiteral("0000"));

        identity = readSysfsUsbIdentity(QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0"),
                                        tree.root());
        QVERIFY(identity.usbVid.isEmpty() && identity.usbPid.isEmpty() && identity.serial.isEmpty());
    }

    void sysfsWalkStopsAfterTwelveFolders()
    {
        // With 11 folders between the interface and the USB device, the
        // attribute files are the 13th folder of the walk: out of reach.
        SysfsFixture deep(11);
        deep.writeAttribute(QStringLiteral("idVendor"), "1d6b");
        QCOMPARE(readSysfsUsbAttribute(QStringLiteral("video2"), QStringLiteral("idVendor"), deep.root()), QString());
        SysfsFixture reachable(10);
        reachable.writeAttribute(QStringLiteral("idVendor"), "1d6b");
        QCOMPARE(readSysfsUsbAttribute(QStringLiteral("video2"), QStringLiteral("idVendor"), reachable.root()),
                 QStringLiteral("1d6b"));
    }
};

PAVO_REGISTER_TEST(DeviceIdentityTest);
#include "tst_deviceidentity.moc"
