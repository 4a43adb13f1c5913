/*
 * Checks the path from a GStreamer device to the record shown for it: reading its properties,
 * deriving a stable key, building the record, then applying rules that need a whole list of
 * devices. Devices come either from makeDevice(), which sets just the given properties, or from
 * the shared m_cameras, which initTestCase() creates once GStreamer is running. DeviceTree stands
 * in for the file system, and its root is handed to the key and record functions so that they look
 * up nodes, links and USB ids there. Table-driven tests pair a _data() function with the test of
 * the same name, and LogCapture lets them compare log lines too.
 */
#include "DeviceTree.h"
#include "LogCapture.h"
#include "TestCameras.h"
#include "TestRegistry.h"

#include "CameraRegistry.h"
#include "DeviceIdentity.h"
#include "DeviceProperties.h"
#include "DeviceRecordBuilder.h"

#include <QTest>

using namespace pavo::app;
using pavo::test::DeviceTree;
using pavo::test::LogCapture;
using pavo::test::TestCameras;
using pavo::video::GstPtr;

namespace {

// A device with exactly the properties a case needs, none of a provider's.
struct BareDevice
{
    // GObject casts between a type and its parent by pointer, so the parent struct has to be the
    // first member.
    GstDevice parent;
};
struct BareDeviceClass
{
    // The class struct follows the same layout rule: the parent class comes first.
    GstDeviceClass parent;
};
// The macro generates bare_device_get_type(), which makeDevice() uses, and expects the struct
// names and the two init functions to be spelled exactly as they are here.
G_DEFINE_TYPE(BareDevice, bare_device, GST_TYPE_DEVICE)
void bare_device_class_init(BareDeviceClass *) {}
// Nothing to set up: the values a case needs are passed as properties when the object is created.
void bare_device_init(BareDevice *) {}

using Fields = QList<QPair<QString, QString>>;

// Without fields the device has no properties at all.
GstPtr<GstDevice> makeDevice(const QString &displayName, const Fields &fields, const QString &caps = QString())
{
    pavo::video::GstStructurePtr properties;
    if (!fields.isEmpty()) {
        properties.reset(gst_structure_new_empty("test-device"));
        // The temporary byte arrays live until the end of the statement, which is long enough
        // because the structure stores its own copy of a G_TYPE_STRING value.
        for (const auto &[name, value] : fields)
            gst_structure_set(properties.get(), name.toUtf8().constData(), G_TYPE_STRING, value.toUtf8().constData(),
                              nullptr);
    }
    // Without a caps text the pointer stays null, so the device has no caps at all rather than
    // empty ones.
    const GstPtr<GstCaps> deviceCaps =
        pavo::video::adopt(caps.isEmpty() ? nullptr : gst_caps_from_string(caps.toUtf8().constData()));
    // A null name and an empty one are different inputs: QString() passes a null pointer as the
    // display name, while "" passes an empty C string.
    const QByteArray name = displayName.toUtf8();
    // GstDevice takes these properties at construction only, so they cannot be set afterwards. The
    // closing nullptr ends the variable argument list.
    return pavo::video::adopt(GST_DEVICE(g_object_new(bare_device_get_type(), "display-name",
                                                      displayName.isNull() ? nullptr : name.constData(),
                                                      "device-class", "Video/Source", "caps", deviceCaps.get(),
                                                      "properties", properties.get(), nullptr)));
}

// The path goes into api.v4l2.path, the property that readDeviceProperties() prefers over the
// other path properties.
GstPtr<GstDevice> v4l2Device(const QString &displayName, const QString &path, const QString &api = "v4l2")
{
    return makeDevice(displayName, {{"device.api", api}, {"api.v4l2.path", path}});
}

// The device's entry as the row QML and the registry see; empty when the
// device is not listed.
QVariantMap builtRow(DeviceRecordBuildContext &context, GstDevice *device, const QString &stableKey)
{
    // The context is taken by reference because building a record adds its id to builtIds. Calls
    // that share a context therefore affect one another, as the duplicate check in
    // completeRecordOfAProviderDevice() shows.
    const std::optional<DiscoveredDevice> entry = buildDiscoveredDevice(context, device, stableKey);
    return entry ? toVariantMap(*entry) : QVariantMap();
}

// Fills in what sharing serials between devices depends on: the USB ids and the serial, plus the
// id that appears in the log line. Leaving out the serial gives a record without one.
DiscoveredDevice cableRecord(const QString &id, const QString &vid, const QString &pid, const QString &serial = {})
{
    DiscoveredDevice record;
    record.id = id;
    record.usbVid = vid;
    record.usbPid = pid;
    record.wiredCableSerial = serial;
    return record;
}

// Goes through toVariantMap() so that a missing key can be told from an empty value: "absent"
// means that the map has no wiredCableSerial entry.
QStringList serialsOf(const DiscoveredDeviceList &devices)
{
    QStringList serials;
    for (const DiscoveredDevice &entry : devices) {
        const QVariantMap record = toVariantMap(entry);
        serials << (record.contains("wiredCableSerial") ? record.value("wiredCableSerial").toString() : "absent");
    }
    return serials;
}

} // namespace

// From GStreamer devices and a fixture file system to stable keys and
// device records, and the rules over whole device lists.
class DeviceRecordsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestCameras> m_cameras;

private slots:
    // Qt Test runs this once before the other test functions and skips them if it fails, so they
    // can use m_cameras without checking it.
    void initTestCase()
    {
        // GStreamer has to be initialised before the first device, caps or structure is made.
        gst_init(nullptr, nullptr);
        const QString why = TestCameras::load();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        // Created after load() has succeeded and kept for the whole run. The cameras are shared
        // state, so a test that adds a device removes it again at its end.
        m_cameras = std::make_unique<TestCameras>();
        QVERIFY(m_cameras->isValid());
    }

    void devicePathFallsBackInOrder_data()
    {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("devicePath");
        // The fields stand in the reverse of their priority, so a reader that simply took the
        // first path it met would return v4l2:/dev/video1 and fail.
        QTest::newRow("v4l2 path first") << Fields{{"object.path", "v4l2:/dev/video1"}, {"device.path", "/dev/video2"},
                                                   {"api.v4l2.path", "/dev/video3"}}
                                         << "/dev/video3";
        QTest::newRow("device path next") << Fields{{"object.path", "v4l2:/dev/video1"}, {"device.path", "/dev/video2"}}
                                          << "/dev/video2";
        // An empty value counts as missing. With device.path absent as well, object.path is used,
        // and its v4l2: prefix stays in devicePath.
        QTest::newRow("empty v4l2 path skipped")
            << Fields{{"api.v4l2.path", ""}, {"object.path", "v4l2:/dev/video1"}} << "v4l2:/dev/video1";
        QTest::newRow("none") << Fields{{"device.api", "v4l2"}} << "";
    }
    void devicePathFallsBackInOrder()
    {
        QFETCH(Fields, fields);
        QFETCH(QString, devicePath);
        // Both the device and the returned properties are temporaries that last until the
        // comparison is done.
        QCOMPARE(readDeviceProperties(makeDevice("Cam", fields).get()).devicePath, devicePath);
    }

    void providerDeviceProperties()
    {
        const auto device = m_cameras->add("/dev/video61", "video/x-raw,format=YUY2", "pipewire", "PAVO ZQ4");
        QVERIFY(device);
        const DeviceProperties properties = readDeviceProperties(device.get());
        QCOMPARE(properties.displayName, QStringLiteral("PAVO ZQ4"));
        QCOMPARE(properties.deviceApi, QStringLiteral("pipewire"));
        QCOMPARE(properties.devicePath, QStringLiteral("/dev/video61"));
        QCOMPARE(properties.deviceName, QString());
        // The caps text is what GStreamer writes out, not what was passed in: it adds a space
        // after the comma and the type of the field.
        QCOMPARE(properties.capsText, QStringLiteral("video/x-raw, format=(string)YUY2"));
        m_cameras->remove("/dev/video61");
        // A null device is accepted and gives empty properties.
        QCOMPARE(readDeviceProperties(nullptr).displayName, QString());
    }

    void stableKeys_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("byPath");
        QTest::addColumn<QStringList>("byId");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("byIdLog");
        // The name of a by-path link describes the port and not the device, so a key built from it
        // stays with the port.
        const QString usbPort = "pci-0000:00:14.0-usb-0:2:1.0-video-index0";
        QTest::newRow("by-path link") << "/dev/video2" << QStringList{"video2"} << QStringList{usbPort}
                                      << QStringList{} << "v4l2-by-path:" + usbPort << "";
        // The path already has the v4l2: prefix, and the key has it once, not twice.
        QTest::newRow("no link to the node") << "v4l2:/dev/video2" << QStringList{"video2", "video3"}
                                             << QStringList{} << QStringList{} << "v4l2:/dev/video2" << "";
        // A numbered video node gets its key from the path text even when the file does not exist,
        // so "/dev/video2" becomes "v4l2:/dev/video2".
        QTest::newRow("node missing") << "/dev/video2" << QStringList{} << QStringList{} << QStringList{}
                                      << "v4l2:/dev/video2" << "";
        // The by-path lookup is not limited to names such as video2: a node with another name
        // takes the key of its link too.
        QTest::newRow("other node file") << "/dev/pavo-cam" << QStringList{"pavo-cam"} << QStringList{usbPort}
                                         << QStringList{} << "v4l2-by-path:" + usbPort << "";
        // Without a link, a path that is not a numbered video node is trimmed and put in lower
        // case, and it gets no v4l2: prefix.
        QTest::newRow("other path, no file") << " /dev/Pavo-Cam " << QStringList{} << QStringList{} << QStringList{}
                                             << "/dev/pavo-cam" << "";
        // The key is the path in lower case, cut before "#{guid}", so the interface class and what
        // follows it play no part.
        QTest::newRow("windows interface path")
            << "\\\\?\\USB#VID_0C45&PID_6366&MI_00#7&2F0C9D2&0&0000#{guid}\\global" << QStringList{} << QStringList{}
            << QStringList{} << "\\\\?\\usb#vid_0c45&pid_6366&mi_00#7&2f0c9d2&0&0000" << "";
        // The converter's serial in the by-id name never reaches the key.
        QTest::newRow("by-id name ignored")
            << "/dev/video2" << QStringList{"video2"} << QStringList{usbPort}
            << QStringList{"usb-Maker_Converter_AB12-video-index0"} << "v4l2-by-path:" + usbPort
            << "wired-stablekey-ignore-converter-serial by-id=usb-Maker_Converter_AB12-video-index0 stableKey=v4l2-by-path:"
                   + usbPort;
    }
    void stableKeys()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, byPath);
        QFETCH(QStringList, byId);
        QFETCH(QString, key);
        QFETCH(QString, byIdLog);
        DeviceTree tree;
        for (const QString &node : nodes)
            tree.addNode(node);
        // Links always lead to the first node, so a tree with two nodes has
        // one without a link.
        for (const QString &link : byPath)
            tree.addLink("by-path", link, nodes.value(0));
        for (const QString &link : byId)
            tree.addLink("by-id", link, nodes.value(0));
        // The capture has to be in place before the key is computed, because that call writes the
        // line checked below.
        LogCapture log;
        QCOMPARE(v4l2StableKey(v4l2Device("Cam", path).get(), tree.root()), key);
        // A row with an empty byIdLog demands that no such line is written; it does not skip the
        // check.
        QCOMPARE(log.events("wired-stablekey-ignore-converter-serial"),
                 byIdLog.isEmpty() ? QStringList() : QStringList{byIdLog});
    }

    void stableKeyOfDeviceWithoutPath()
    {
        // With no path to go by, the key is the display name and the caps text joined by "|". The
        // separator stays when either part is missing, so a device with neither gives just "|".
        QCOMPARE(v4l2StableKey(makeDevice("USB Camera", {{"device.api", "v4l2"}}, "video/x-raw,format=YUY2").get()),
                 QStringLiteral("USB Camera|video/x-raw, format=(string)YUY2"));
        QCOMPARE(v4l2StableKey(makeDevice("USB Camera", {}).get()), QStringLiteral("USB Camera|"));
        QCOMPARE(v4l2StableKey(makeDevice(QString(), {}).get()), QStringLiteral("|"));
    }

    void completeRecordOfAProviderDevice()
    {
        DeviceTree tree;
        tree.addNode("video7");
        tree.addLink("by-path", "pci-0000:00:14.0-usb-0:3:1.0-video-index0", "video7");
        tree.addLink("by-id", "usb-PAVO_KRT510_AB12CD-video-index0", "video7");
        // The serial here differs from the AB12CD in the by-id link, so the expected ab12cd shows
        // which of the two sources was used.
        tree.addUsbDevice("video7", {{"idVendor", "1209"}, {"idProduct", "5301"}, {"serial", "SYS-1"}});
        const auto device = m_cameras->add("/dev/video7", "video/x-raw,format=YUY2", QString(), "USB Video (KRT510)");
        QVERIFY(device);
        const QString key = v4l2StableKey(device.get(), tree.root());
        QCOMPARE(key, QStringLiteral("v4l2-by-path:pci-0000:00:14.0-usb-0:3:1.0-video-index0"));
        const QString id = cameraIdForStableKey(key);

        DeviceRecordBuildContext context;
        // Without this root the builder would not look in the fixture tree, where the ids and the
        // by-id link of video7 are.
        context.fileSystemRoot = tree.root();
        LogCapture log;
        const QVariantMap record = builtRow(context, device.get(), key);
        // The name rule decides before the ids; the by-id entry's serial
        // before the device tree's.
        const QVariantMap expected{{"id", id},
                                   {"name", "USB Video (KRT510)"},
                                   {"stableKey", key},
                                   {"deviceApi", "v4l2"},
                                   {"devicePath", "/dev/video7"},
                                   {"usbVid", "1209"},
                                   {"usbPid", "5301"},
                                   {"cameraModel", "KRT510"},
                                   {"modelConfidence", "exact"},
                                   {"modelSource", "device.name"},
                                   {"wiredSettingsCandidate", false},
                                   {"wiredCableSerial", "ab12cd"},
                                   {"registered", false},
                                   {"registeredCameraId", ""},
                                   {"wiredDefaultNumber", 0}};
        // The whole map is compared, so a field that is added, dropped or renamed fails here as
        // well as one with a wrong value.
        QCOMPARE(record, expected);
        QCOMPARE(context.builtIds, QSet<QString>{id});
        // The log line carries the same values as the record, with two differences: keyKind is the
        // part of the stable key before its colon, and an empty registeredCameraId is written as
        // "-".
        QCOMPARE(log.events("camera-device "),
                 QStringList{QStringLiteral("camera-device cameraId=%1 deviceName=USB Video (KRT510) deviceApi=v4l2 "
                                            "devicePath=/dev/video7 stableKey=%2 keyKind=v4l2-by-path usbVid=1209 "
                                            "usbPid=5301 cameraModel=KRT510 modelConfidence=exact "
                                            "modelSource=device.name wiredSettingsCandidate=false "
                                            "wiredCableSerial=ab12cd registered=false registeredCameraId=-")
                                 .arg(id, key)});

        // The first device with a stable key wins; the second is not listed.
        const auto second = makeDevice("PAVO KRT510", {{"api.v4l2.path", "/dev/video8"}});
        // The second device has another path and name, but it is given the same key and the same
        // context, in which the first one has left its id.
        QVERIFY(builtRow(context, second.get(), key).isEmpty());
        m_cameras->remove("/dev/video7");
    }

    void devicesThatAreNotListed_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<bool>("nodeExists");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("skipLog");
        // Whether this device is listed depends on nodeExists: video5 is the node its path names,
        // and the test creates it in the tree only when the row says so.
        const Fields pipewire{{"device.api", "pipewire"}, {"api.v4l2.path", "/dev/video5"}};
        QTest::newRow("pipewire ghost") << "PAVO KRT310" << pipewire << false << ""
                                        << "wired-pipewire-ghost-skip displayName=PAVO KRT310 devicePath=/dev/video5 "
                                           "stableKey=v4l2:/dev/video5";
        // The carriage return and the line feed become one space each, hence the two spaces in the
        // log, and double quotes become single ones.
        QTest::newRow("pipewire ghost, a line break in its name")
            << "PAVO KRT310\r\nsecond \"line\"" << pipewire << false << ""
            << "wired-pipewire-ghost-skip displayName=PAVO KRT310  second 'line' devicePath=/dev/video5 "
               "stableKey=v4l2:/dev/video5";
        QTest::newRow("pipewire with its node") << "PAVO KRT310" << pipewire << true << "PAVO KRT310" << "";
        // The api name is compared without regard to case, and the node is found although
        // object.path puts v4l2: before its path.
        QTest::newRow("pipewire api in other case, object path only")
            << "PAVO KRT310" << Fields{{"device.api", "PipeWire"}, {"object.path", "v4l2:/dev/video5"}} << true
            << "PAVO KRT310" << "";
        // The tree does contain video5, but the path of this device does not lead to it, so the
        // device is skipped. The log shows the fallback name Camera in place of the empty display
        // name.
        QTest::newRow("pipewire without a node path")
            << "" << Fields{{"device.api", "pipewire"}, {"object.path", "pipewire:42"}} << true << ""
            << "wired-pipewire-ghost-skip displayName=Camera devicePath=pipewire:42 stableKey=v4l2:/dev/video5";
        // The name filter rejects this device without writing the ghost line, which is reserved
        // for PipeWire devices that have no node.
        QTest::newRow("built-in webcam") << "Integrated Webcam" << Fields{{"api.v4l2.path", "/dev/video5"}} << true
                                         << "" << "";
        // The device.name property outranks the display name: "PAVO KRT310" alone would be listed,
        // but "HD Webcam" is what the filter sees.
        QTest::newRow("device name decides") << "PAVO KRT310"
                                             << Fields{{"api.v4l2.path", "/dev/video5"}, {"device.name", "HD Webcam"}}
                                             << true << "" << "";
        QTest::newRow("no display name") << "" << Fields{{"api.v4l2.path", "/dev/video5"}} << true << "Camera" << "";
        // The node check applies to PipeWire devices, so a device without properties is listed
        // although the tree is empty.
        QTest::newRow("no properties") << "Capture" << Fields{} << false << "Capture" << "";
    }
    void devicesThatAreNotListed()
    {
        QFETCH(QString, displayName);
        QFETCH(Fields, fields);
        QFETCH(bool, nodeExists);
        QFETCH(QString, name);
        QFETCH(QString, skipLog);
        DeviceTree tree;
        if (nodeExists)
            tree.addNode("video5");
        DeviceRecordBuildContext context;
        context.fileSystemRoot = tree.root();
        LogCapture log;
        // The key is fixed and not derived from the device, which is why the skip line for
        // pipewire:42 still names v4l2:/dev/video5.
        const QString key = "v4l2:/dev/video5";
        const QVariantMap record = builtRow(context, makeDevice(displayName, fields).get(), key);
        // A device that is not listed gives an empty map, and reading a missing name from it gives
        // an empty string, so an empty name in a row means "not listed".
        QCOMPARE(record.value("name").toString(), name);
        // A device that is left out must not leave its id behind, or a later device with the same
        // key would be refused as a duplicate.
        QCOMPARE(context.builtIds.contains(cameraIdForStableKey(key)), !name.isEmpty());
        QCOMPARE(log.events("wired-pipewire-ghost-skip"), skipLog.isEmpty() ? QStringList() : QStringList{skipLog});
    }

    void registeredDevicePassesTheNameFilter()
    {
        DeviceTree tree;
        tree.addNode("video6");
        const auto device = m_cameras->add("/dev/video6", "video/x-raw", QString(), "Integrated Webcam");
        QVERIFY(device);
        const QString key = v4l2StableKey(device.get(), tree.root());
        const QString id = cameraIdForStableKey(key);
        CameraRegistry registry(nullptr);
        // The context holds a plain pointer to the registry, so the registry is declared first and
        // outlives it.
        DeviceRecordBuildContext context{{}, &registry, tree.root()};
        // Before registration the name alone decides, and "Integrated Webcam" is rejected. This
        // gives the later result something to differ from.
        QVERIFY(builtRow(context, device.get(), key).isEmpty());

        const QString registeredId = registry.registerWired(key, "Front door", id, "KRT310", "123456");
        QVERIFY(!registeredId.isEmpty());
        // Binds the registration to the id derived from this key, which is the id the builder
        // compares against.
        registry.rebindStableKey(registeredId, key, id);
        // The number is read back from the registry and not written out here, so the test does not
        // depend on how numbers are handed out.
        const int number = registry.cameraById(registeredId).value("wiredDefaultNumber").toInt();
        const QVariantMap record = builtRow(context, device.get(), key);
        QCOMPARE(record.value("registered").toBool(), true);
        QCOMPARE(record.value("registeredCameraId").toString(), registeredId);
        QCOMPARE(record.value("wiredDefaultNumber").toInt(), number);

        // A registration bound to another device id does not count.
        registry.rebindStableKey(registeredId, key, "cam_000000000000");
        QVERIFY(builtRow(context, device.get(), key).isEmpty());
        m_cameras->remove("/dev/video6");
    }

    // A device's name is the driver's text: in its log line it stays one
    // value on one line, while the list shows it as it is.
    void aDeviceNameStaysOnItsLogLine()
    {
        // The text after the line break looks like a log entry of its own, so a break that reached
        // the log would show up as a second camera-device line.
        const QString name = QStringLiteral("PAVO KRT310\r\ncamera-device cameraId=\"forged\"");
        DeviceTree tree;
        tree.addNode("video5");
        DeviceRecordBuildContext context{{}, nullptr, tree.root()};
        LogCapture log;
        QCOMPARE(builtRow(context, v4l2Device(name, "/dev/video5").get(), "v4l2:/dev/video5").value("name").toString(),
                 name);
        const QStringList lines = log.events("camera-device ");
        QCOMPARE(lines.size(), 1);
        // The space after the closing quote belongs to the check: it shows that the next field
        // follows on the same line.
        QVERIFY2(lines.first().contains(QLatin1String(" deviceName=PAVO KRT310  camera-device cameraId='forged' ")),
                 qPrintable(lines.first()));
    }

    void usbIdsAndCableSerial_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QByteArray>("sysfsVid");
        QTest::addColumn<QByteArray>("sysfsSerial");
        QTest::addColumn<QString>("byIdLink");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("model");
        QTest::addColumn<QString>("serial");
        // The expected model when neither the name nor the ids say anything: model, confidence,
        // source and the candidate flag, in the order the test reads them.
        const QStringList none{"unknown", "unknown", "unresolved", "false"};
        // The ids come out in upper case, while the serial is trimmed and put in lower case: 1d6b
        // gives 1D6B and " SN-42 " gives sn-42.
        QTest::newRow("ids and serial from the device tree")
            << "/dev/video3" << "Gadget" << QByteArray("1d6b") << QByteArray(" SN-42 ") << ""
            << QStringList{"1D6B", "0104"} << QStringList{"ZQ4+", "known-device", "usb-vid-pid", "false"} << "sn-42";
        // Four zeros count as no value for the vendor id and for the serial. The product id 0104
        // alone is not enough to name a model.
        QTest::newRow("zero ids are none") << "/dev/video3" << "Gadget" << QByteArray("0000") << QByteArray("0000")
                                           << "" << QStringList{"", "0104"} << none << "";
        // The ids come from the path itself: the tree holds product 0104, but 100D is expected. No
        // serial is taken from the path either.
        QTest::newRow("ids from the path") << "\\\\?\\usb#vid_1f3a&pid_100d&mi_00#7&2f&0&0000" << "Gadget"
                                           << QByteArray() << QByteArray() << "" << QStringList{"1F3A", "100D"}
                                           << QStringList{"unknown", "unknown", "usb-vid-pid", "true"} << "";
        // The link has no underscore and so yields no serial, and the one in the device tree is
        // used instead. The ids also win over the name, which without them would make the device a
        // mere candidate.
        QTest::newRow("by-id entry without a serial") << "/dev/video3" << "AV.io HD" << QByteArray("1d6b")
                                                      << QByteArray("cab-9") << "usb-Maker-video-index0"
                                                      << QStringList{"1D6B", "0104"}
                                                      << QStringList{"ZQ4+", "known-device", "usb-vid-pid", "false"}
                                                      << "cab-9";
        // Without a serial number udev names the link after the model only.
        QTest::newRow("by-id model word of a device without a serial")
            << "/dev/video3" << "AV.io HD" << QByteArray("1d6b") << QByteArray() << "usb-Maker_Camera-video-index0"
            << QStringList{"1D6B", "0104"} << QStringList{"ZQ4+", "known-device", "usb-vid-pid", "false"} << "";
        // The row before has a vendor id but no serial, and there the last word of the link is
        // dropped. Here the vendor id is missing too, and the last word is taken as the serial.
        QTest::newRow("by-id serial where the device tree is unreadable")
            << "/dev/video3" << "Gadget" << QByteArray() << QByteArray() << "usb-Maker_Camera_AB12CD-video-index0"
            << QStringList{"", "0104"} << QStringList{"unknown", "unknown", "unresolved", "false"} << "ab12cd";
    }
    void usbIdsAndCableSerial()
    {
        QFETCH(QString, path);
        QFETCH(QString, deviceName);
        QFETCH(QByteArray, sysfsVid);
        QFETCH(QByteArray, sysfsSerial);
        QFETCH(QString, byIdLink);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, model);
        QFETCH(QString, serial);
        DeviceTree tree;
        tree.addNode("video3");
        // The product id is the same for all rows, which is why 0104 is expected wherever the ids
        // are read from the tree.
        tree.addUsbDevice("video3", {{"idVendor", sysfsVid}, {"idProduct", "0104"}, {"serial", sysfsSerial}});
        if (!byIdLink.isEmpty())
            tree.addLink("by-id", byIdLink, "video3");
        DeviceRecordBuildContext context;
        context.fileSystemRoot = tree.root();
        LogCapture log;
        const auto device = makeDevice(deviceName, {{"api.v4l2.path", path}});
        const QVariantMap record = builtRow(context, device.get(), "key");
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{record.value("usbVid").toString(), record.value("usbPid").toString()}), ids);
        QCOMPARE((QStringList{record.value("cameraModel").toString(), record.value("modelConfidence").toString(),
                              record.value("modelSource").toString(),
                              record.value("wiredSettingsCandidate").toBool() ? "true" : "false"}),
                 model);
        // A record without a serial must lack the key altogether; an empty value would not do.
        QCOMPARE(record.contains("wiredCableSerial"), !serial.isEmpty());
        QCOMPARE(record.value("wiredCableSerial").toString(), serial);
        // A missing serial is reported exactly once, with the path as the device gave it, and a
        // serial that was found writes no such line.
        QCOMPARE(log.events("wired-cable-serial-unavailable"),
                 serial.isEmpty() ? QStringList{QStringLiteral("wired-cable-serial-unavailable devicePath=%1 "
                                                               "stableKey=key reason=v4l-sysfs-serial-missing")
                                                    .arg(path)}
                                  : QStringList());
    }

    void modelDetection_data()
    {
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QStringList>("model");
        QTest::newRow("exact name") << "USB Video (KRT510)" << "" << "" << QStringList{"KRT510", "exact", "device.name"};
        // The order in which the function tries the models decides, not the order in the text:
        // KRT310 wins although krt510 stands first.
        QTest::newRow("first model word wins") << "krt510 krt310" << "" << "" << QStringList{"KRT310", "exact", "device.name"};
        QTest::newRow("short form") << " ZQ4 Camera" << "" << "" << QStringList{"ZQ4+", "exact", "device.name"};
        QTest::newRow("gadget ids") << "Gadget" << "1D6B" << "0104" << QStringList{"ZQ4+", "known-device", "usb-vid-pid"};
        // With vendor 1D6B the ids are named as the source, even though product 0001 is not the
        // gadget's 0104. In the next row the vendor does not fit, and the same name is credited
        // instead.
        QTest::newRow("tark name") << "TARK CAMERA" << "1D6B" << "0001"
                                   << QStringList{"ZQ4+", "known-device", "usb-vid-pid"};
        QTest::newRow("tark name, other ids") << "tark camera" << "ABCD" << "0104"
                                              << QStringList{"ZQ4+", "known-device", "device.name"};
        // These ids mark a possible capture device without naming a model. In
        // completeRecordOfAProviderDevice() the same ids come with a KRT510 name, and there the
        // name settles it.
        QTest::newRow("capture ids") << "Capture" << "1209" << "5301"
                                     << QStringList{"unknown", "unknown", "usb-vid-pid", "candidate"};
        QTest::newRow("capture name") << "AV.io HD" << "" << "" << QStringList{"unknown", "unknown", "device.name", "candidate"};
        // Matching is case sensitive: 1f3a finds nothing here, while 1F3A with 100D is recognised
        // in usbIdsAndCableSerial(). Callers have to pass the ids in upper case.
        QTest::newRow("ids compared as stored") << "Capture" << "1f3a" << "100D"
                                                << QStringList{"unknown", "unknown", "unresolved"};
        QTest::newRow("nothing") << "Camera" << "" << "" << QStringList{"unknown", "unknown", "unresolved"};
    }
    void modelDetection()
    {
        QFETCH(QString, deviceName);
        QFETCH(QString, vid);
        QFETCH(QString, pid);
        QFETCH(QStringList, model);
        const CameraModelGuess guess = detectCameraModel(deviceName, vid, pid);
        QStringList found{guess.cameraModel, guess.modelConfidence, guess.modelSource};
        // The flag becomes a fourth list entry only when it is set, so a row with three entries
        // also checks that it is not.
        if (guess.wiredSettingsCandidate)
            found << "candidate";
        QCOMPARE(found, model);
    }

    void cableSerialOfByIdLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("serial");
        // The serial is the text between the last underscore and the "-video-index" ending, in
        // lower case.
        QTest::newRow("serial") << "usb-Maker_Camera_AB12CD-video-index0" << "ab12cd";
        QTest::newRow("index in other case") << "usb-Maker_Cam_X9-VIDEO-INDEX1" << "x9";
        // Without the index ending the name is not taken apart, even though it has an underscore
        // and a last word.
        QTest::newRow("no index") << "usb-Maker_Camera_AB12CD" << "";
        QTest::newRow("no underscore") << "usb-MakerCamera-video-index0" << "";
        // Nothing stands between the last underscore and the ending, so there is no serial.
        QTest::newRow("ends in underscore") << "usb-Maker_Camera_-video-index0" << "";
        // The underscore comes after the index marker, and text behind the marker does not count
        // as a serial.
        QTest::newRow("index first") << "-video-index0_ab" << "";
    }
    void cableSerialOfByIdLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, serial);
        QCOMPARE(cableSerialFromByIdLink(link), serial);
    }

    void cableSerialSharing_data()
    {
        QTest::addColumn<DiscoveredDeviceList>("devices");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("logLines");
        // Two records with the same USB ids, of which just the first has a serial; several rows
        // below combine them.
        const DiscoveredDevice withSerial = cableRecord("cam_a", "ABCD", "1234", "x1");
        const DiscoveredDevice without = cableRecord("cam_b", "ABCD", "1234");
        QTest::newRow("shared") << DiscoveredDeviceList{withSerial, without} << QStringList{"x1", "x1"}
                                << QStringList{"wired-cable-serial-shared-vid-pid deviceId=cam_b usbVid=ABCD "
                                               "usbPid=1234 wiredCableSerial=x1"};
        // With x1 and x2 both on offer for the same ids, there is no telling which one belongs to
        // cam_b, so it gets neither.
        QTest::newRow("two serials disagree")
            << DiscoveredDeviceList{withSerial, without, cableRecord("cam_c", "ABCD", "1234", "x2")}
            << QStringList{"x1", "absent", "x2"} << QStringList{};
        // Ids and serials are trimmed and compared without regard to case, so " X1 " and "x1"
        // agree. A serial of blanks counts as missing and is filled in, while the record that has
        // " X1 " keeps its own spelling.
        QTest::newRow("same serial in other spelling, ids in other case")
            << DiscoveredDeviceList{cableRecord("cam_a", " abcd", "1234", " X1 "), cableRecord("cam_c", "ABCD", "1234", "x1"),
                            cableRecord("cam_b", "ABCD", "1234", "  ")}
            << QStringList{" X1 ", "x1", "x1"}
            << QStringList{"wired-cable-serial-shared-vid-pid deviceId=cam_b usbVid=ABCD usbPid=1234 wiredCableSerial=x1"};
        QTest::newRow("other product") << DiscoveredDeviceList{withSerial, cableRecord("cam_b", "ABCD", "9999")}
                                       << QStringList{"x1", "absent"} << QStringList{};
        // Two empty product ids are not a match: sharing needs both ids to be known.
        QTest::newRow("no product id") << DiscoveredDeviceList{cableRecord("cam_a", "ABCD", "", "x1"), cableRecord("cam_b", "ABCD", "")}
                                       << QStringList{"x1", "absent"} << QStringList{};
    }
    void cableSerialSharing()
    {
        QFETCH(DiscoveredDeviceList, devices);
        QFETCH(QStringList, serials);
        QFETCH(QStringList, logLines);
        LogCapture log;
        // The list is changed in place. QFETCH made a local copy, so the row's own data stays as
        // it was.
        shareCableSerialsByUsbIds(&devices);
        QCOMPARE(serialsOf(devices), serials);
        QCOMPARE(log.events("wired-cable-serial-shared"), logLines);
    }

    void listSignatures()
    {
        const DiscoveredDevice a{.id = "cam_a", .stableKey = "v4l2:/dev/video0", .devicePath = "/dev/video0"};
        const DiscoveredDevice b{.id = "cam_b", .stableKey = " v4l2:/dev/video1", .devicePath = "/dev/video1"};
        // Has the same stable key as the first device but another id and no path, to tell what the
        // two functions below do with a repeated key.
        const DiscoveredDevice c{.id = "cam_c", .stableKey = "v4l2:/dev/video0"};
        const QString signature = deviceListSignature({a, b});
        // The entries are sorted, so the order in which devices are found does not change the
        // signature.
        QCOMPARE(signature, deviceListSignature({b, a}));
        // \x1f separates the fields of an entry and \x1e the entries. The key goes in untrimmed,
        // so the one with a leading space sorts first. The literal is split after \x1f because the
        // "ca" of the id would otherwise be read as more hex digits.
        QCOMPARE(signature, QStringLiteral(" v4l2:/dev/video1\x1f" "cam_b\x1f/dev/video1\x1e"
                                           "v4l2:/dev/video0\x1f" "cam_a\x1f/dev/video0"));
        // A repeated stable key is not folded away here: a second device with it still changes the
        // signature.
        QVERIFY(deviceListSignature({a, c}) != deviceListSignature({a}));
        // An empty list has a signature of its own, unlike no list at all.
        QVERIFY(deviceListSignature({}).isEmpty());
        QVERIFY(!deviceListSignature({}).isNull());

        const DiscoveredDevice blank{.stableKey = "  "};
        const DiscoveredDevice upper{.stableKey = "V4L2:/dev/video0"};
        // Six devices give three keys: blank and empty ones are dropped, the leading space of the
        // second is trimmed, and the key shared by the first and third appears once. Case still
        // counts, and "V" sorts before "v".
        QCOMPARE(deviceStableKeys({a, b, blank, c, upper, DiscoveredDevice{}}),
                 (QStringList{"V4L2:/dev/video0", "v4l2:/dev/video0", "v4l2:/dev/video1"}));
    }
};

// The generated moc file is included after the class because Q_OBJECT is used in a source file,
// and the generated code needs the full class definition.
PAVO_REGISTER_TEST(DeviceRecordsTest);
#include "tst_devicerecords.moc"
