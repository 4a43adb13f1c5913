#include "LogCapture.h"
#include "RegisterProtocol.h"
#include "SerialUdevInstaller.h"
#include "SettingsFixture.h"
#include "SettingsPortTransport.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace pavo::app;
using pavo::test::SettingsFixture;
using pavo::test::usbPort;

Q_DECLARE_METATYPE(pavo::app::SerialPortFacts)

namespace {

SerialPortFacts port(const QString &name, const QString &description = {}, const QString &manufacturer = {},
                     std::optional<quint16> vid = std::nullopt)
{
    SerialPortFacts facts;
    facts.portName = name;
    facts.systemLocation = QStringLiteral("/dev/") + name;
    facts.description = description;
    facts.manufacturer = manufacturer;
    facts.vendorId = vid;
    return facts;
}

QString fakePkexec()
{
    return QStringLiteral(PAVO_SOURCE_DIR "/tests/sim/serial/fake-pkexec.sh");
}

// The installation's result, its event loop running meanwhile; with the
// ticks of a timer that ran while it waited.
SerialUdevInstallResult installAndWait(const SerialUdevSetup &setup, int *ticks = nullptr)
{
    SerialUdevInstaller installer(setup);
    std::optional<SerialUdevInstallResult> result;
    int counted = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&counted] { ++counted; });
    ticker.start(10);
    if (!installer.start([&result](const SerialUdevInstallResult &done) { result = done; }))
        return {};
    if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000))
        return {};
    if (ticks)
        *ticks = counted;
    return result.value_or(SerialUdevInstallResult{});
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Which ports are offered, how the selection lives through refreshes, and
// what readiness follows from it.
class SettingsPortListTest : public QObject
{
    Q_OBJECT

private slots:
    void candidates_data()
    {
        QTest::addColumn<SerialPortFacts>("port");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("description");
        QTest::newRow("usb") << port("ttyUSB0", "Serial Adapter") << true << "Serial Adapter (ttyUSB0)";
        QTest::newRow("manufacturer") << port("ttyUSB0", "", "Acme") << true << "Acme (ttyUSB0)";
        QTest::newRow("bare") << port("ttyACM3") << true << "ttyACM3";
        QTest::newRow("bluetooth") << port("ttyUSB1", "my BLUETOOTH link", "", 0x1209) << false << "";
        QTest::newRow("ttyS") << port("ttyS0", "", "", 0x1209) << false << "";
        QTest::newRow("TTYS") << port("TTYS5") << false << "";
        // Refused by the ttyS rule alone, whatever its letter case.
        QTest::newRow("TTYS with vid") << port("TTYS5", "", "", 0x1209) << false << "";
        QTest::newRow("lower usb") << port("ttyusb0") << true << "ttyusb0";
        QTest::newRow("mac usbserial") << port("tty.usbserial-A1") << true << "tty.usbserial-A1";
        QTest::newRow("dev prefix") << port("/dev/ttyACM0") << true << "/dev/ttyACM0";
        QTest::newRow("other with vid") << port("rfcomm0", "", "", 0x1209) << true << "rfcomm0";
        QTest::newRow("other without") << port("rfcomm0") << false << "";
    }
    void candidates()
    {
        QFETCH(SerialPortFacts, port);
        QFETCH(bool, offered);
        QFETCH(QString, description);
        QCOMPARE(isSettingsPortCandidate(port), offered);
        if (offered)
            QCOMPARE(serialPortEntry(port).value("description").toString(), description);
    }

    // The operator's pick is the only selection there is: kept through
    // refreshes while its device is listed, remembered with the camera by
    // the device's USB identity (found again under another port name after
    // a re-plug), and given up when its name names another device.
    void selectionIsTheOperatorsPick()
    {
        // Ports that exist and that this user may open.
        QTemporaryDir dir;
        for (const char *name : {"none-a", "none-b", "none-c", "none-x"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto usb = [&dir](const char *name, const char *serial) {
            return usbPort(dir.filePath(name), QStringLiteral("USB Serial"), QLatin1String(serial));
        };
        const QString choose = QStringLiteral("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다");
        const QString chosen = QStringLiteral("설정 포트가 선택되었습니다 — 설정을 변경할 수 있습니다");
        SettingsFixture fixture({usb("none-a", "A1"), usb("none-b", "B2")});
        CameraSettingsService &service = *fixture.service;
        QVERIFY(service.selectedSerialPort().isEmpty());
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QVERIFY(service.selectedSerialPort().isEmpty());
        QCOMPARE(service.statusTrSource(), choose);
        service.setSelectedSerialPort(dir.filePath("none-b"));
        QVERIFY(service.settingsReady());
        QCOMPARE(service.statusTrSource(), chosen);
        *fixture.portList = {usb("none-c", "C3"), usb("none-b", "B2")};
        service.refreshSerialPorts();
        QCOMPARE(service.selectedSerialPort(), dir.filePath("none-b")); // kept, though not first
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1");
        QCOMPARE(record.value("portUsbVendorId").toInt(), 0x1209);
        QCOMPARE(record.value("portUsbProductId").toInt(), 0x0001);
        QCOMPARE(record.value("portUsbSerial").toString(), QStringLiteral("B2"));

        // Another camera has no pick; the first one gets its own back.
        service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_2"));
        QVERIFY(service.selectedSerialPort().isEmpty());
        QVERIFY(!service.settingsReady());
        QCOMPARE(service.statusTrSource(), choose);
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QCOMPARE(service.selectedSerialPort(), dir.filePath("none-b"));
        QVERIFY(service.settingsReady());

        // Re-plugged, the device comes back under another name.
        *fixture.portList = {usb("none-a", "A1"), usb("none-c", "B2")};
        service.refreshSerialPorts();
        QCOMPARE(service.selectedSerialPort(), dir.filePath("none-c"));
        QVERIFY(service.settingsReady());
        QCOMPARE(service.statusTrSource(), chosen);
        // Its name now names another device: that one is not picked.
        *fixture.portList = {usb("none-c", "X9"), usb("none-a", "A1")};
        service.refreshSerialPorts();
        QVERIFY(service.selectedSerialPort().isEmpty());
        QVERIFY(!service.settingsReady());
        QCOMPARE(service.statusTrSource(), choose);
        service.refreshSerialPorts(); // nor the first listed one
        QVERIFY(service.selectedSerialPort().isEmpty());
        *fixture.portList = {usb("none-c", "X9"), usb("none-a", "B2")};
        service.refreshSerialPorts();
        QCOMPARE(service.selectedSerialPort(), dir.filePath("none-a"));

        // A record written before picks were remembered names its port by
        // "portId" only: the application chose that one, not the operator.
        fixture.store.setWiredImageSettingsForCamera(
            "reg_3", {{"flip", 1}, {"portId", dir.filePath("none-c")}, {"sentAt", "2025-01-01T00:00:00Z"}});
        service.bindCamera("usb-3", "wired", pavo::test::wiredIdentity("reg_3"));
        QVERIFY(service.selectedSerialPort().isEmpty());
        QCOMPARE(service.imageSettings().value("flip").toInt(), 1);

        // A wireless binding: the selection changes, readiness and status do not.
        service.bindCamera("rtsp-1", "thermal");
        const QString status = service.statusTrSource();
        QSignalSpy armed(&service, &CameraSettingsService::wiredWriteArmedChanged);
        service.setSelectedSerialPort(dir.filePath("none-x"));
        QCOMPARE(armed.size(), 1);
        QCOMPARE(service.statusTrSource(), status);
        QVERIFY(!service.settingsReady());
    }

    // An adapter without a serial number (CH340-type) is known by its model
    // only: picked, it stays the camera's port while it keeps its name in
    // this binding, but no other adapter of that model ever takes its place,
    // neither after a re-plug nor at the next bind, nor from a pick an
    // earlier version kept by those ids.
    void aPortWithoutSerialIsPickedForThisBindingOnly()
    {
        QTemporaryDir dir;
        for (const char *name : {"ch-a", "ch-b"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        auto ch340 = [&dir](const char *name) {
            SerialPortFacts facts = usbPort(dir.filePath(name));
            facts.serialNumber.clear();
            facts.vendorId = 0x1a86;
            facts.productId = 0x7523;
            return facts;
        };
        SettingsFixture fixture({ch340("ch-a")});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        service.setSelectedSerialPort(dir.filePath("ch-a"));
        QVERIFY(service.settingsReady());
        service.refreshSerialPorts();
        QCOMPARE(service.selectedSerialPort(), dir.filePath("ch-a"));
        QVERIFY(!fixture.store.wiredImageSettingsForCamera("reg_1").contains("portUsbVendorId"));

        // Unplugged, and another adapter of the model plugged in alone.
        *fixture.portList = {ch340("ch-b")};
        service.refreshSerialPorts();
        QVERIFY(service.selectedSerialPort().isEmpty());
        QVERIFY(!service.settingsReady());
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QVERIFY(service.selectedSerialPort().isEmpty());

        fixture.store.setWiredImageSettingsForCamera(
            "reg_2", {{"portUsbVendorId", 0x1a86}, {"portUsbProductId", 0x7523}, {"portUsbSerial", ""}});
        service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_2"));
        QVERIFY(service.selectedSerialPort().isEmpty());
        QVERIFY(!service.wiredWriteArmed());
    }

    void userRefreshIndicator()
    {
        SettingsFixture fixture({usbPort("/tmp/none-a")});
        CameraSettingsService &service = *fixture.service;
        QSignalSpy ports(&service, &CameraSettingsService::serialPortsChanged);
        service.refreshSerialPorts(true);
        QVERIFY(service.refreshingSerialPorts());
        service.refreshSerialPorts(true); // within 500 ms: ignored
        QCOMPARE(ports.size(), 1);
        service.refreshSerialPorts(false); // never blocked
        QCOMPARE(ports.size(), 2);
        QVERIFY(QTest::qWaitFor([&] { return !service.refreshingSerialPorts(); }, 3000));
    }

    void installerHandsTheScriptToARootShell_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("error"); // empty: success
        QTest::newRow("0") << "0" << "";
        QTest::newRow("1") << "1" << "시리얼 포트 권한 설정에 실패했습니다";
        QTest::newRow("126") << "126" << "권한 설정이 취소되었습니다";
        QTest::newRow("127") << "127" << "권한 설정이 취소되었거나 관리자 권한을 사용할 수 없습니다.";
        QTest::newRow("hang") << "hang" << "시리얼 포트 권한 설정 시간이 초과되었습니다";
    }
    // pkexec runs the shell, and the script, with the rule inside it, goes
    // to that shell's standard input: no file that the user could swap is
    // named to, or read by, the root side.
    void installerHandsTheScriptToARootShell()
    {
        QFETCH(QString, exit);
        QFETCH(QString, error);
        QTemporaryDir log;
        qputenv("FAKE_PKEXEC_LOG", log.path().toLocal8Bit());
        QFile exitFile(log.filePath("exit"));
        QVERIFY(exitFile.open(QIODevice::WriteOnly));
        exitFile.write(exit.toLatin1());
        exitFile.close();
        SerialUdevSetup setup;
        setup.pkexecPath = fakePkexec();
        setup.finishTimeoutMs = 1500;
        int ticks = 0;
        const SerialUdevInstallResult result = installAndWait(setup, &ticks);
        if (exit == QLatin1String("hang"))
            QVERIFY(ticks > 0); // the prompt's wait leaves the event loop running
        QCOMPARE(result.errorSource, error);
        QCOMPARE(result.ok, error.isEmpty());
        QCOMPARE(readAll(log.filePath("args")), QByteArray("/bin/sh\n"));
        const QByteArray script = readAll(QStringLiteral(":/pavo/udev/pavo-install-serial-udev.sh"));
        QVERIFY(!script.isEmpty());
        QCOMPARE(readAll(log.filePath("stdin")), script);
        const QByteArray rules = readAll(QStringLiteral(":/pavo/udev/99-pavo-serial.rules"));
        QVERIFY(rules.contains("TAG+=\"uaccess\""));
        QVERIFY(!rules.contains("MODE"));
        QVERIFY(script.contains(rules));
        qunsetenv("FAKE_PKEXEC_LOG");
    }

    // While the administrator is asked, the service is busy and its event
    // loop runs: the previews and the recordings' timers go on.
    void serviceStaysResponsiveDuringTheInstall()
    {
        QTemporaryDir log;
        qputenv("FAKE_PKEXEC_LOG", log.path().toLocal8Bit());
        QFile exitFile(log.filePath("exit"));
        QVERIFY(exitFile.open(QIODevice::WriteOnly));
        exitFile.write("hang");
        exitFile.close();
        CameraSettingsService::Options options;
        options.udevSetup.pkexecPath = fakePkexec();
        options.udevSetup.finishTimeoutMs = 1500;
        options.serialPorts = [] { return QList<SerialPortFacts>(); };
        CameraSettingsService service(options);
        int ticksWhileBusy = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBusy += service.busy() ? 1 : 0; });
        ticker.start(10);
        service.installSerialUdevRules();
        QVERIFY(service.busy());
        QCOMPARE(service.statusTrSource(), QStringLiteral("시리얼 포트 권한 설정 중…"));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(log.filePath("args")); }, 5000));
        QFile::remove(log.filePath("args"));
        service.installSerialUdevRules(); // one at a time
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QVERIFY(ticksWhileBusy > 0);
        QCOMPARE(service.lastError(), QStringLiteral("시리얼 포트 권한 설정 시간이 초과되었습니다"));
        QVERIFY(!QFile::exists(log.filePath("args")));
        qunsetenv("FAKE_PKEXEC_LOG");
    }

    void noPkexec()
    {
        SerialUdevSetup setup;
        setup.pkexecPath = QStringLiteral("/nonexistent/pkexec");
        QCOMPARE(installAndWait(setup).errorSource, QStringLiteral("관리자 권한 요청을 시작할 수 없습니다."));
    }

    void startupOffer()
    {
        QTemporaryDir dir;
        SerialUdevSetup setup;
        setup.installedRulePath = dir.filePath("99-pavo-serial.rules");
        setup.devicePaths = [] { return QStringList(); };
        setup.executablePath = QStringLiteral("/usr/bin/pavo-camera-manager");
        QString reason;
        QVERIFY(!SerialUdevInstaller(setup).startupOfferWanted(&reason));
        QCOMPARE(reason, QStringLiteral("not-installed-package"));
        setup.executablePath = QStringLiteral("/opt/pavo-camera-manager/bin/pavo-camera-manager");
        QVERIFY(SerialUdevInstaller(setup).startupOfferWanted()); // rule missing, no device needed
        qputenv("APPDIR", "/tmp/squash");
        QVERIFY(!SerialUdevInstaller(setup).startupOfferWanted());
        qunsetenv("APPDIR");
        QFile rule(setup.installedRulePath);
        QVERIFY(rule.open(QIODevice::WriteOnly));
        rule.close();
        QVERIFY(!SerialUdevInstaller(setup).startupOfferWanted()); // installed, nothing denied
        setup.devicePaths = [] { return QStringList{"/dev/ttyS0"}; };
        QVERIFY(!SerialUdevInstaller(setup).startupOfferWanted());

        // Once per settings file, marked before the attempt.
        QTemporaryDir log;
        qputenv("FAKE_PKEXEC_LOG", log.path().toLocal8Bit());
        QFile::remove(setup.installedRulePath);
        setup.pkexecPath = fakePkexec();
        CameraSettingsService::Options options;
        options.udevSetup = setup;
        options.offerSettingsFile = dir.filePath("offer.ini");
        options.serialPorts = [] { return QList<SerialPortFacts>(); };
        CameraSettingsService service(options);
        service.maybeOfferSerialUdevAtStartup();
        QVERIFY(QTest::qWaitFor([&] { return !service.busy(); }, 15000));
        QVERIFY(QFile::exists(log.filePath("args")));
        QCOMPARE(QSettings(options.offerSettingsFile, QSettings::IniFormat).value("serialUdevStartupOfferDone").toBool(), true);
        QFile::remove(log.filePath("args"));
        service.maybeOfferSerialUdevAtStartup();
        QVERIFY(!QFile::exists(log.filePath("args")));
        qunsetenv("FAKE_PKEXEC_LOG");
    }
};

// Run as an unprivileged user beside a root-owned pty (the wrapper passes
// its path): the port is denied, and the service says so.
class SerialAccessDeniedTest : public QObject
{
    Q_OBJECT

private slots:
    void deniedPort()
    {
        const QString path = qEnvironmentVariable("PAVO_TEST_DENIED_PORT");
        if (path.isEmpty())
            QSKIP("run through tests/sim/serial/run-unprivileged-on-root-pty.py");
        QSerialPort serial;
        QString error;
        bool denied = false;
        QVERIFY(!openSettingsPort(&serial, path, &error, &denied));
        QVERIFY(denied);
        QCOMPARE(error, QString::fromUtf8(serialtext::kPortPermission));

        SettingsFixture fixture({usbPort(path)});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QVERIFY(!service.serialAccessDenied()); // nothing picked, nothing probed
        service.setSelectedSerialPort(path);
        QVERIFY(service.serialAccessDenied());
        QVERIFY(!service.settingsReady());
        QCOMPARE(service.statusTrSource(),
                 QStringLiteral("이 포트를 사용할 권한이 없습니다. [포트 사용 권한 설정]을 실행하세요."));
        service.readTestWired();
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.lastError(), QString::fromUtf8(serialtext::kPortPermission));
        QVERIFY(!service.settingsReady());

        // The rule "installed" but the port still denied: an error, not success.
        QTemporaryDir log;
        qputenv("FAKE_PKEXEC_LOG", log.path().toLocal8Bit());
        CameraSettingsService::Options options;
        // The wrapper's copy: this user may not reach the checkout's own.
        options.udevSetup.pkexecPath = qEnvironmentVariable("PAVO_TEST_FAKE_PKEXEC", fakePkexec());
        options.serialPorts = [path] { return QList<SerialPortFacts>{usbPort(path)}; };
        CameraSettingsService installing(options);
        installing.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        installing.setSelectedSerialPort(path);
        installing.installSerialUdevRules();
        QVERIFY(QTest::qWaitFor([&] { return !installing.busy(); }, 15000));
        QVERIFY(installing.serialAccessDenied());
        QVERIFY(installing.lastError().startsWith(QStringLiteral("포트 사용 권한을 설정했지만")));
        qunsetenv("FAKE_PKEXEC_LOG");
    }

    // The rule is installed, but a USB serial device still refuses this
    // user (it was plugged in before the rule, say): start-up offers the
    // installation. Only an ordinary user can be refused a device.
    void startupOfferForADeniedDevice()
    {
        const QString path = qEnvironmentVariable("PAVO_TEST_DENIED_PORT");
        if (path.isEmpty())
            QSKIP("run through tests/sim/serial/run-unprivileged-on-root-pty.py");
        QVERIFY(!hasReadWriteAccess(path));
        QTemporaryDir dir;
        QFile rule(dir.filePath("99-pavo-serial.rules"));
        QVERIFY(rule.open(QIODevice::WriteOnly));
        rule.close();
        // The device under a name of the kind the rule covers: a link in
        // the working folder, so that the path is that bare name.
        QVERIFY(QFile::link(path, dir.filePath("ttyUSB0")));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        SerialUdevSetup setup;
        setup.installedRulePath = rule.fileName();
        setup.executablePath = QStringLiteral("/opt/pavo-camera-manager/bin/pavo-camera-manager");
        setup.devicePaths = [] { return QStringList{QStringLiteral("ttyUSB0")}; };
        QString reason;
        const bool wanted = SerialUdevInstaller(setup).startupOfferWanted(&reason);
        QFile own(dir.filePath("ttyUSB1")); // this user's own: not denied
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.close();
        setup.devicePaths = [] { return QStringList{QStringLiteral("ttyUSB1")}; };
        const bool wantedWithout = SerialUdevInstaller(setup).startupOfferWanted();
        QDir::setCurrent(previous);
        QVERIFY2(wanted, qPrintable(reason));
        QVERIFY(!wantedWithout);
    }
};

PAVO_REGISTER_TEST(SettingsPortListTest);
PAVO_REGISTER_TEST(SerialAccessDeniedTest);

#include "tst_serialports.moc"
