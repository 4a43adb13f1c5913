/*
 * Checks how capture devices are named and told apart: text rules that normalise paths, USB ids
 * and serials and classify stable keys, and lookups that read sysfs attributes and the links under
 * dev/v4l. The text rules run from tables of rows, where each `_data` slot fills the columns its
 * namesake fetches. The lookups run against a DeviceTree that each test builds for itself and
 * whose root or paths it passes in, so the tests share no state and do not depend on the devices
 * of the machine.
 */
#include "TestRegistry.h"

#include "DeviceIdentity.h"
#include "DeviceTree.h"

#include <QTest>

using namespace pavo::app;

using pavo::test::DeviceTree;

class DeviceIdentityTest : public QObject
{
    Q_OBJECT
private slots:
    void videoDevicePath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare node name") << "video3" << "/dev/video3";
        // Outer blanks, the prefix in any letter case, the doubled slash and the trailing slash
        // all go before the node name is checked.
        QTest::newRow("prefixed and untidy") << "  V4L2:/dev//video0/ " << "/dev/video0";
        QTest::newRow("dot segments") << "/dev/x/../video1" << "/dev/video1";
        QTest::newRow("no digit after video") << "videoX" << "";
        QTest::newRow("other node") << "/dev/media0" << "";
        // Only the prefix ignores letter case; the node name itself must be lower-case, and
        // anything that is not a video node gives an empty path.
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
        // A valid id becomes four upper-case hex digits: a 0x prefix is dropped, "abc" is padded
        // to 0ABC, and "12345" loses its leading digit.
        QTest::newRow("hex prefix") << "0x1d6b" << "1D6B" << true;
        QTest::newRow("padded") << "abc" << "0ABC" << true;
        QTest::newRow("last four kept") << "12345" << "2345" << true;
        QTest::newRow("not hex") << "xyz1" << "" << false;
        // There are two forms of "no id": blank or zero input normalises to "0000", while text
        // that is not hex gives an empty string. hasUsbId is false for both, so testing only for
        // emptiness would take "0000" for a real id.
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
        // A caps fallback key needs a non-empty name, a bar and then a video/ or image/ media
        // type. The rows below take these away one at a time.
        QTest::newRow("name and video caps") << "USB Camera|video/x-raw, format=(string)YUY2" << true << false;
        QTest::newRow("image caps any case") << "Cam | Image/JPEG" << true << false;
        QTest::newRow("caps without media type") << "Cam|format=YUY2" << false << false;
        QTest::newRow("bar first") << "|video/x-raw" << false << false;
        QTest::newRow("name and empty caps") << "Cam|" << false << false;
        // A known prefix decides before the caps do: this key has a bar and a media type, yet it
        // is no caps fallback.
        QTest::newRow("by-path") << "v4l2-by-path:pci-0|video/x-raw" << false << false;
        QTest::newRow("video node") << "v4l2:/dev/video0" << false << false;
        QTest::newRow("mf serial any case") << "MF-USB-SERIAL:abc|video/x" << false << false;
        // In the C++ literal each backslash is doubled, so the key really starts with two
        // backslashes, a question mark and one more backslash.
        QTest::newRow("windows interface path") << "\\\\?\\USB#VID_0C45&PID_6366#7&2F0C&0&0000#{guid}\\global"
                                                << false << true;
        QTest::newRow("windows slash form") << "//?/something" << false << true;
        // A Windows path is recognised without its leading prefix as well, and it outranks the
        // caps after the bar, so the two predicates are not both true for one key.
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
        // True means the serial must not be used to identify a device. The ampersands mark an
        // instance id that Windows generates when a device reports no usable serial of its own.
        QTest::newRow("instance id") << "6&1A2B3C&0&2" << true;
        QTest::newRow("plain serial") << "SN-0042_a.b" << false;
        QTest::newRow("zeros") << "0000" << true;
        // Among repeated characters, the zeros and the F's are refused, but "aaaa" passes as a
        // real serial.
        QTest::newRow("all f") << "FFFFFFFF" << true;
        QTest::newRow("repeated letter other than f") << "aaaa" << false;
        // Two characters are the shortest serial accepted here; a single one is refused.
        QTest::newRow("two characters") << "AB" << false;
        QTest::newRow("one character") << "A" << true;
        QTest::newRow("placeholder words") << " To Be Filled By O.E.M. " << true;
        QTest::newRow("blank inside") << "AB CD" << true;
        // The literal is read as UTF-8, so this source must stay in that encoding for the row to
        // test a character outside ASCII.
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
        // The literal pins the id derived from one key. If it has to change, ids derived earlier
        // no longer match their cameras. The key is used as it stands, so one leading blank gives
        // another id and callers must pass the same spelling each time.
        QCOMPARE(cameraIdForStableKey(QStringLiteral("v4l2:/dev/video0")), QStringLiteral("cam_81fcf06978aa"));
        QVERIFY(cameraIdForStableKey(QStringLiteral(" v4l2:/dev/video0")) != QStringLiteral("cam_81fcf06978aa"));
        // Cable serials, in contrast, are trimmed and lower-cased, so differences in blanks or
        // case do not separate them.
        QCOMPARE(normalizeCableSerial(QStringLiteral("  AbC12 ")), QStringLiteral("abc12"));
    }

    void sysfsIdentityIsReadFromTheUsbDevice()
    {
        DeviceTree tree;
        // The values end in a newline as sysfs files do. Ids are trimmed and upper-cased, whereas
        // the serial is trimmed but keeps its letter case.
        tree.addUsbDevice(QStringLiteral("video2"),
                          {{"idVendor", "1d6b\n"}, {"idProduct", "0104\n"}, {"serial", "  CAB-77 \n"}});
        for (const QString &key : {QStringLiteral("v4l2:/dev/video2"), QStringLiteral("/dev/video2")}) {
            const SysfsUsbIdentity identity = readSysfsUsbIdentity(key, tree.root());
            QCOMPARE(identity.usbVid, QStringLiteral("1D6B"));
            QCOMPARE(identity.usbPid, QStringLiteral("0104"));
            QCOMPARE(identity.serial, QStringLiteral("CAB-77"));
        }
    }

    void sysfsIdentityOfMissingOrForeignDevices()
    {
        DeviceTree tree;
        // No product id and no serial: ids read as "0000", the serial empty.
        tree.addUsbDevice(QStringLiteral("video2"), {{"idVendor", "1d6b"}});
        SysfsUsbIdentity identity = readSysfsUsbIdentity(QStringLiteral("/dev/video2"), tree.root());
        QCOMPARE(identity.usbVid, QStringLiteral("1D6B"));
        QCOMPARE(identity.usbPid, QStringLiteral("0000"));
        QCOMPARE(identity.serial, QString());

        // No such node was added to the tree, yet the key is a valid node path, so the ids read as
        // "0000" just as for a missing attribute file.
        identity = readSysfsUsbIdentity(QStringLiteral("/dev/video9"), tree.root());
        QCOMPARE(identity.usbVid, QStringLiteral("0000"));
        QCOMPARE(identity.usbPid, QStringLiteral("0000"));

        // A by-path key names no video node, so nothing is looked up and all three fields stay
        // empty rather than "0000".
        identity = readSysfsUsbIdentity(QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0"),
                                        tree.root());
        QVERIFY(identity.usbVid.isEmpty() && identity.usbPid.isEmpty() && identity.serial.isEmpty());
    }

    void sysfsWalkStopsAfterTwelveFolders()
    {
        // With 11 folders between the interface and the USB device, the
        // attribute files are the 13th folder of the walk: out of reach.
        DeviceTree deep;
        deep.addUsbDevice(QStringLiteral("video2"), {{"idVendor", "1d6b"}}, 11);
        QCOMPARE(readSysfsUsbAttribute(QStringLiteral("video2"), QStringLiteral("idVendor"), deep.root()), QString());
        // One folder fewer puts the attribute files in the 12th folder, the last one the walk
        // reaches. The two cases together fix the limit from both sides. The attribute comes back
        // as stored, in lower case; upper-casing happens only when the identity is built.
        DeviceTree reachable;
        reachable.addUsbDevice(QStringLiteral("video2"), {{"idVendor", "1d6b"}}, 10);
        QCOMPARE(readSysfsUsbAttribute(QStringLiteral("video2"), QStringLiteral("idVendor"), reachable.root()),
                 QStringLiteral("1d6b"));
    }

    void pathKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("video node") << "/dev/video2" << "v4l2:/dev/video2";
        QTest::newRow("bare node name") << " video3 " << "v4l2:/dev/video3";
        // The node check is case-sensitive but other paths are lower-cased, so the result looks
        // like a node path and still lacks the v4l2: prefix.
        QTest::newRow("upper-case node is no node") << "/dev/Video2" << "/dev/video2";
        // The interface class and all that follows it are cut off, so interfaces of one device
        // that differ only there share a key.
        QTest::newRow("windows interface path")
            << "\\\\?\\USB#VID_0C45&PID_6366&MI_00#7&2F0C9D2&0&0000#{guid}\\global"
            << "\\\\?\\usb#vid_0c45&pid_6366&mi_00#7&2f0c9d2&0&0000";
        // Cutting at the class here would leave an empty key, so the text is only lower-cased.
        QTest::newRow("interface class first is kept") << "#{Guid}" << "#{guid}";
    }
    void pathKeys()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(v4l2PathKey(path), expected);
    }

    void stableKeyKinds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("kind");
        QTest::newRow("blank") << "  " << "empty";
        QTest::newRow("unbound") << "unbound-wired:reg_12345678" << "unbound-wired";
        QTest::newRow("by-path") << " v4l2-by-path:pci-0000:00:14.0-usb-0:2:1.0-video-index0" << "v4l2-by-path";
        QTest::newRow("by-id") << "v4l2-by-id:usb-Maker_Cam_AB12-video-index0" << "v4l2-by-id";
        QTest::newRow("node key") << "v4l2:/dev/video0" << "v4l2-path";
        // A node path without the prefix is the same kind as one with it.
        QTest::newRow("bare node") << "/dev/video4" << "v4l2-path";
        QTest::newRow("mf serial any case") << "MF-USB-SERIAL:ab12" << "mf-usb-serial";
        QTest::newRow("windows path") << "\\\\?\\usb#vid_0c45&pid_6366" << "win-device-path";
        QTest::newRow("name and caps") << "USB Camera|video/x-raw, format=(string)YUY2" << "caps-fallback";
        QTest::newRow("name and no media type") << "USB Camera|format=YUY2" << "other";
        // The by-path prefix must match in case, unlike the mf-usb-serial one above, so this key
        // falls through to "other".
        QTest::newRow("by-path in other case") << "V4L2-BY-PATH:pci-0" << "other";
    }
    void stableKeyKinds()
    {
        QFETCH(QString, key);
        QFETCH(QString, kind);
        QCOMPARE(stableKeyKind(key), kind);
    }

    void usbIdsInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("pid");
        QTest::newRow("windows path") << "usb-vid_1d6b&pid_0104" << "1D6B" << "0104";
        QTest::newRow("colon form") << "VID:1D6B PID:0104" << "1D6B" << "0104";
        // Twenty fillers and the four characters of "pid_" make the 24 between the two numbers,
        // which still match. The next row has 25 fillers and no longer does.
        QTest::newRow("24 characters between")
            << "vid_1d6b" + QString(20, QLatin1Char('x')) + "pid_0104" << "1D6B" << "0104";
        QTest::newRow("too far apart") << "vid_1d6b" + QString(25, QLatin1Char('x')) + "pid_0104" << "" << "";
        // The vendor id has to come first; the reversed order finds neither id.
        QTest::newRow("pid before vid") << "pid_0104&vid_1d6b" << "" << "";
        QTest::newRow("video node") << "/dev/video2" << "" << "";
    }
    void usbIdsInText()
    {
        QFETCH(QString, text);
        QFETCH(QString, vid);
        QFETCH(QString, pid);
        // Without a match the outputs keep what they held.
        QString foundVid = QStringLiteral("kept");
        QString foundPid = QStringLiteral("kept");
        parseUsbVidPid(text, &foundVid, &foundPid);
        QCOMPARE(foundVid, vid.isEmpty() ? QStringLiteral("kept") : vid);
        QCOMPARE(foundPid, pid.isEmpty() ? QStringLiteral("kept") : pid);
        // A null pointer is accepted for an output that is not wanted. This one starts empty, so
        // it equals the expected column in the rows without a match too.
        QString onlyPid;
        parseUsbVidPid(text, nullptr, &onlyPid);
        QCOMPARE(onlyPid, pid);
    }

    void placeholderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("placeholder");
        // The pattern is up to four hex digits, then "(V4L2)" in capitals, with blanks allowed
        // around the parts: "ab" passes and "12345" does not.
        QTest::newRow("hex id") << "1234 (V4L2)" << true;
        QTest::newRow("blanks") << "  ab( V4L2 ) " << true;
        QTest::newRow("five digits") << "12345 (V4L2)" << false;
        QTest::newRow("lower-case v4l2") << "1234 (v4l2)" << false;
        QTest::newRow("product name") << "PAVO KRT310" << false;
    }
    void placeholderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, placeholder);
        QCOMPARE(isV4l2PlaceholderName(name), placeholder);
    }

    void linkNames()
    {
        DeviceTree tree;
        tree.addNode(QStringLiteral("video2"));
        tree.addNode(QStringLiteral("video3"));
        tree.addLink(QStringLiteral("by-path"), QStringLiteral("a-video-index1"), QStringLiteral("video2"));
        tree.addLink(QStringLiteral("by-path"), QStringLiteral("b-video-index0"), QStringLiteral("video2"));
        // Comes first by name and ends in index0, but leads to another node, so it must not be
        // chosen for video2.
        tree.addLink(QStringLiteral("by-path"), QStringLiteral("0-video-index0"), QStringLiteral("video3"));
        // Its target is never added as a node, which leaves the link dangling for the video9 check
        // below.
        tree.addLink(QStringLiteral("by-path"), QStringLiteral("broken"), QStringLiteral("video9"));
        tree.addLink(QStringLiteral("by-id"), QStringLiteral("z-second"), QStringLiteral("video2"));
        // Added second but first by name, so the result cannot simply follow the order of
        // creation.
        tree.addLink(QStringLiteral("by-id"), QStringLiteral("Y-first"), QStringLiteral("video2"));
        const QString byPath = tree.path(QStringLiteral("dev/v4l/by-path"));
        const QString byId = tree.path(QStringLiteral("dev/v4l/by-id"));
        const QString node = tree.path(QStringLiteral("dev/video2"));

        // The index0 link wins over a link earlier in name order.
        QCOMPARE(v4l2LinkNameFor(node, byPath), QStringLiteral("b-video-index0"));
        // Blanks around the node and the folder are ignored.
        QCOMPARE(v4l2LinkNameFor(QStringLiteral("  ") + node, byPath + QStringLiteral(" ")),
                 QStringLiteral("b-video-index0"));
        // Otherwise the first in case-sensitive name order.
        QCOMPARE(v4l2LinkNameFor(node, byId), QStringLiteral("Y-first"));
        // Each remaining case yields an empty name: a node without a link in that folder, a
        // dangling link, a folder that was given no links, and an empty folder path.
        QCOMPARE(v4l2LinkNameFor(tree.path(QStringLiteral("dev/video3")), byId), QString());
        QCOMPARE(v4l2LinkNameFor(tree.path(QStringLiteral("dev/video9")), byPath), QString());
        QCOMPARE(v4l2LinkNameFor(node, tree.path(QStringLiteral("dev/v4l/by-uuid"))), QString());
        QCOMPARE(v4l2LinkNameFor(node, QString()), QString());
    }
};

PAVO_REGISTER_TEST(DeviceIdentityTest);
#include "tst_deviceidentity.moc"
