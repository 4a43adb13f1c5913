/*
 * Runs CameraSettingsService against fakes placed on the real system paths: a pty mounted over the
 * serial device, an HTTP server on the camera's address and a fake pkexec. Each test puts its fake
 * in place first, then starts a request and waits for busy() to turn false before it reads
 * results. The fake pkexec is controlled by a file named mode in the folder given by
 * PAVO_FAKE_PKEXEC_LOG, and the files args, stdin and udevadm there show what was run.
 */
#include "CameraHttpApi.h"
#include "RegisterProtocol.h"
#include "RegisterPtyPeer.h"
#include "SerialUdevInstaller.h"
#include "SettingsFixture.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;
using pavo::sim::RegisterPtyPeer;

namespace {

// A file that cannot be opened reads as empty, the same as one without content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing QVERIFY marks the test as failed but returns only from this helper. The file is closed
// on return, so its bytes are in place before the next step.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString pkexecLog(const char *name)
{
    return qEnvironmentVariable("PAVO_FAKE_PKEXEC_LOG") + QLatin1Char('/') + QLatin1String(name);
}

} // namespace

// The service with nothing injected, where the fixed paths are the test's
// fakes (tests/sim/serial/run-in-camera-namespace.sh): the system's port
// list, /dev/ttyACM0, the camera address on port 80, /usr/bin/pkexec and
// the real install script writing into an overlaid /etc.
class CameraNamespaceTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function. The skip keeps these tests from mounting over /dev and
    // changing /etc on an ordinary system.
    void init()
    {
        if (qEnvironmentVariable("PAVO_TEST_CAMERA_NAMESPACE") != QLatin1String("1"))
            QSKIP("run through tests/sim/serial/run-in-camera-namespace.sh");
    }

    void wiredCameraOnTtyAcm0()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        peer.setRegister(kShadingRegister, encodeLevelRegister(kShadingTag, 8));
        peer.setRegister(kSenseRegister, encodeLevelRegister(kSenseTag, 1));
        // The 1 comes back below as mirror, with flip and focus 0, so mirror is the first argument
        // here.
        peer.setRegister(kFlipMirrorFocusRegister, encodeFlipMirrorFocusRegister(1, 0, 0));
        // Done before the service exists, so that opening /dev/ttyACM0 reaches the peer's pty.
        QCOMPARE(QProcess::execute("mount", {"--bind", peer.slavePath(), "/dev/ttyACM0"}), 0);

        CameraSettingsService service;
        const QVariantList ports = service.serialPorts();
        QCOMPARE(ports.size(), 1);
        QCOMPARE(ports.first().toMap().value("id").toString(), QStringLiteral("ttyACM0"));
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_ns000001"));
        // Even a lone listed port is not picked by binding; the selection has to be made
        // explicitly.
        QVERIFY(service.selectedSerialPort().isEmpty());
        service.setSelectedSerialPort(QStringLiteral("ttyACM0"));
        QVERIFY(!service.serialAccessDenied());
        QVERIFY(service.settingsReady());
        service.loadSettings();
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QCOMPARE(service.imageSettings(),
                 (QVariantMap{{"flip", 0}, {"mirror", 1}, {"focus", 0}, {"shading", 8}, {"sense", 1}}));
        service.setShading(3);
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        // Checked at both ends: the peer's register holds the new level, and the service reports
        // it.
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 3));
        QCOMPARE(service.imageSettings().value("shading").toInt(), 3);
        QProcess::execute("umount", {"/dev/ttyACM0"});
    }

    void wirelessCameraOnItsAddress()
    {
        CameraHttpApi camera;
        QVERIFY(camera.listen(QStringLiteral("192.168.10.1"), 80));
        camera.setReply(QStringLiteral("/httpapi/disp"),
                        CameraHttpApi::Reply::json(R"({"flip":1,"mirror":1,"showgrid":0,"shading":2,"sense":9})"));
        camera.setReply(QStringLiteral("/httpapi/wifi"), CameraHttpApi::Reply::json(R"({"ssid":"TARK_Namespace1","channel":3})"));
        CameraSettingsService service;
        // Binding a wireless camera starts the reading by itself, so there is no loadSettings()
        // call here as in the wired test.
        service.bindCamera("rtsp-1", "wireless", {{"registeredCameraId", "reg_w1"}});
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QCOMPARE(service.statusTrSource(), QStringLiteral("조회 완료"));
        QCOMPARE(service.wifiSsid(), QStringLiteral("TARK_Namespace1"));
        // The display values are found again under the camera id that was bound, with no identity
        // given.
        QCOMPARE(service.cachedImageSettings("rtsp-1", {}).value("sense").toInt(), 9);
    }

    void installRuleThroughPkexec()
    {
        // Removed first, so that a rule found afterwards can only come from this installation.
        QFile::remove(QLatin1String(kInstalledSerialUdevRule));
        writeFile(pkexecLog("mode"), "run");
        CameraSettingsService service;
        service.installSerialUdevRules();
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QCOMPARE(service.statusTrSource(), QStringLiteral("포트 사용 권한이 설정되었습니다. 이제 설정을 변경할 수 있습니다"));
        // The root shell got the built-in script on its standard input and
        // nothing to read; the rule it wrote is the package's rule file.
        const QByteArray installed = readFile(QLatin1String(kInstalledSerialUdevRule));
        QCOMPARE(installed, readFile(QStringLiteral(":/pavo/udev/99-pavo-serial.rules")));
        // The shell is the only argument: no script path is passed.
        QCOMPARE(readFile(pkexecLog("args")), QByteArray("/bin/sh\n"));
        QCOMPARE(readFile(pkexecLog("stdin")), readFile(QStringLiteral(":/pavo/udev/pavo-install-serial-udev.sh")));
        // This is mode 0644. Qt also reports the current user's own rights as the User flags, so
        // these belong in the expected set.
        QCOMPARE(QFileInfo(QLatin1String(kInstalledSerialUdevRule)).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                     | QFile::ReadOther);
        QVERIFY(readFile(pkexecLog("udevadm")).contains("trigger --action=change --subsystem-match=tty"));

        // Handed a file, the script refuses it and installs nothing.
        const QString tampered = QDir::temp().filePath("pavo-tampered.rules");
        writeFile(tampered, "SUBSYSTEM==\"tty\", MODE=\"0666\"\n");
        // The shell cannot open a Qt resource path, so the script is copied to a real file first.
        QFile::copy(QStringLiteral(":/pavo/udev/pavo-install-serial-udev.sh"), QDir::temp().filePath("pavo-script.sh"));
        // The rule installed above must go, or its presence would hide whether the refused run
        // wrote one.
        QFile::remove(QLatin1String(kInstalledSerialUdevRule));
        QCOMPARE(QProcess::execute("sh", {QDir::temp().filePath("pavo-script.sh"), tampered}), 2);
        QVERIFY(!QFile::exists(QLatin1String(kInstalledSerialUdevRule)));
        QFile::remove(tampered);
        QFile::remove(QDir::temp().filePath("pavo-script.sh"));
    }

    // The numbers are exit statuses of pkexec: 126 is a dismissed prompt and 127 a missing
    // authorisation or another error, so each has its own message. "hang" does not finish and must
    // end by the timeout.
    void pkexecOutcomes_data()
    {
        QTest::addColumn<QByteArray>("mode");
        QTest::addColumn<QString>("error");
        QTest::newRow("1") << QByteArray("1") << "시리얼 포트 권한 설정에 실패했습니다";
        QTest::newRow("126") << QByteArray("126") << "권한 설정이 취소되었습니다";
        QTest::newRow("127") << QByteArray("127") << "권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.";
        QTest::newRow("hang") << QByteArray("hang") << "시리얼 포트 권한 설정 시간이 초과되었습니다";
    }
    void pkexecOutcomes()
    {
        QFETCH(QByteArray, mode);
        QFETCH(QString, error);
        writeFile(pkexecLog("mode"), mode);
        CameraSettingsService::Options options;
        options.udevSetup.finishTimeoutMs = 1500; // the hang, in short
        CameraSettingsService service(options);
        service.installSerialUdevRules();
        // The call returns with the installation still running. Without this check, the wait below
        // would also pass if nothing had started.
        QVERIFY(service.busy());
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QCOMPARE(service.lastError(), error);
    }
};

PAVO_REGISTER_TEST(CameraNamespaceTest);

#include "tst_cameranamespace.moc"
