/*
 * Drives the test camera plug-in through a GstDeviceMonitor and checks that the monitor's list
 * matches a control file. The file is rewritten and finally deleted while one monitor keeps
 * running, so both the first reading and later changes are covered. Each state is compared as
 * sorted text lines, which makes the order in which devices arrive irrelevant.
 */
#include "TestCameras.h"
#include "TestRegistry.h"

#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using pavo::video::GstPtr;

// The test camera plug-in follows its control file, as the real application
// sees it through a device monitor.
class TestCameraControlTest : public QObject
{
    Q_OBJECT

    static void writeControl(const QString &path, const QByteArray &lines)
    {
        // QSaveFile writes to a temporary file and puts it in place on commit(), so the plug-in
        // cannot read a half-written list.
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines);
        QVERIFY(file.commit());
    }

    // "path|name|api" of every test camera the monitor lists, sorted.
    static QStringList listed(GstDeviceMonitor *monitor)
    {
        QStringList out;
        GList *devices = gst_device_monitor_get_devices(monitor);
        for (GList *item = devices; item; item = item->next) {
            GstDevice *device = GST_DEVICE(item->data);
            // gst_object_get_parent() returns a new reference, or null for a device without a
            // parent. adopt() takes that reference over, and the null case ends in the skip below.
            const GstPtr<GstObject> provider = pavo::video::adopt(gst_object_get_parent(GST_OBJECT(device)));
            GstDeviceProviderFactory *factory =
                provider ? gst_device_provider_get_factory(GST_DEVICE_PROVIDER(provider.get())) : nullptr;
            if (!factory || QLatin1String(GST_OBJECT_NAME(factory)) != QLatin1String("pavotestcamprovider"))
                continue; // a real camera of this machine
            const pavo::video::GCharPtr name(gst_device_get_display_name(device));
            const pavo::video::GstStructurePtr properties(gst_device_get_properties(device));
            out << QStringLiteral("%1|%2|%3").arg(QLatin1String(gst_structure_get_string(properties.get(), "api.v4l2.path")),
                                                  QString::fromUtf8(name.get()),
                                                  QLatin1String(gst_structure_get_string(properties.get(), "device.api")));
        }
        // The monitor hands over the list together with a reference to each device, so both are
        // released here.
        g_list_free_full(devices, gst_object_unref);
        out.sort();
        return out;
    }

private slots:
    void initTestCase()
    {
        gst_init(nullptr, nullptr);
        const QString why = pavo::test::TestCameras::load();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void devicesFollowTheFile()
    {
        QTemporaryDir dir;
        const QString control = dir.filePath(QStringLiteral("cameras"));
        // Only two of the four lines describe a device; the blank one and the one without fields
        // are passed over. The first has no fourth field and is listed as v4l2, and the carriage
        // return after "pipewire" must not end up in the api.
        writeControl(control, "/dev/video20|PAVO KRT310|video/x-raw,format=YUY2,width=640,height=480\n"
                              "\n"
                              "not a device line\n"
                              "/dev/video21|PAVO KRT510|image/jpeg|pipewire\r\n");
        qputenv("PAVO_TESTCAM_CONTROL", control.toUtf8());
        const GstPtr<GstDeviceMonitor> monitor = pavo::video::adopt(gst_device_monitor_new());
        gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
        QVERIFY(gst_device_monitor_start(monitor.get()));
        // The variable is needed only while the monitor starts. The later steps still follow the
        // file without it.
        qunsetenv("PAVO_TESTCAM_CONTROL");
        // Read at start: listed at once.
        QCOMPARE(listed(monitor.get()), (QStringList{"/dev/video20|PAVO KRT310|v4l2", "/dev/video21|PAVO KRT510|pipewire"}));

        // One rewrite covers three changes: video20 leaves, video21 gets another name, and video22
        // is new.
        writeControl(control, "/dev/video21|PAVO ZQ4+|image/jpeg|pipewire\n"
                              "/dev/video22|PAVO KRT310|video/x-raw\n");
        QTRY_COMPARE_WITH_TIMEOUT(listed(monitor.get()),
                                  (QStringList{"/dev/video21|PAVO ZQ4+|pipewire", "/dev/video22|PAVO KRT310|v4l2"}),
                                  10000);
        // A deleted control file counts as an empty list, so the remaining cameras must go.
        QFile::remove(control);
        QTRY_COMPARE_WITH_TIMEOUT(listed(monitor.get()), QStringList(), 10000);
        gst_device_monitor_stop(monitor.get());
    }
};

PAVO_REGISTER_TEST(TestCameraControlTest);
#include "tst_testcameracontrol.moc"
