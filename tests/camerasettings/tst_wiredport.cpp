#include "ImageSettingsValues.h"
#include "LogCapture.h"
#include "RegisterProtocol.h"
#include "RegisterPtyPeer.h"
#include "SettingsFixture.h"
#include "SettingsPortTransport.h"
#include "TestRegistry.h"
#include "WiredImageBatch.h"

#include <QElapsedTimer>
#include <QSerialPort>

using namespace pavo::app;
using pavo::sim::RegisterPtyPeer;
using pavo::test::LogCapture;
using pavo::test::SettingsFixture;

namespace {

// flip on, mirror off, focus on; shading 4; sense 7.
void loadCamera(RegisterPtyPeer &peer)
{
    peer.setRegister(kShadingRegister, encodeLevelRegister(kShadingTag, 4));
    peer.setRegister(kSenseRegister, encodeLevelRegister(kSenseTag, 7));
    peer.setRegister(kFlipMirrorFocusRegister, encodeFlipMirrorFocusRegister(0, 1, 1));
}

QList<quint16> writtenAddresses(const RegisterPtyPeer &peer)
{
    QList<quint16> addresses;
    for (const RegisterPtyPeer::Frame &frame : peer.writes())
        addresses.append(frame.address);
    return addresses;
}

const QVariantMap kCameraValues{{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 4}, {"sense", 7}};

} // namespace

// The transport and the wired operations of the service against a settings
// port on a pseudo-terminal.
class WiredPortTest : public QObject
{
    Q_OBJECT

private slots:
    void readsRegisters_data()
    {
        QTest::addColumn<bool>("split");
        QTest::newRow("whole") << false;
        QTest::newRow("in two pieces") << true;
    }
    void readsRegisters()
    {
        QFETCH(bool, split);
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        loadCamera(peer);
        peer.setSplitReplies(split);
        QVariantMap values;
        QString error;
        bool denied = true;
        QVERIFY2(readWiredImageSettings(peer.slavePath(), &values, &error, &denied), qPrintable(error));
        QCOMPARE(values, kCameraValues);
        QVERIFY(!denied);
    }

    void readFaults()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        loadCamera(peer);
        QSerialPort port;
        QString error;
        QVERIFY(openSettingsPort(&port, peer.slavePath(), &error));
        quint32 value = 0;
        peer.setGarbleReplies(true);
        QVERIFY(!readSettingsRegister(&port, kShadingRegister, &value, &error));
        QCOMPARE(error, QString::fromUtf8(serialtext::kBadFrame));
        peer.setGarbleReplies(false);
        peer.setAnswersReads(false);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!readSettingsRegister(&port, kShadingRegister, &value, &error));
        QVERIFY(clock.elapsed() >= 950);
        QCOMPARE(error, QString::fromUtf8(serialtext::kReadTimeout));
        QCOMPARE(log.events("serial-rx-timeout").size(), 1);
        // A camera that answers again is read on the first attempt.
        peer.setAnswersReads(true);
        error.clear();
        QVERIFY(readSettingsRegisterWithRetry(&port, kSenseRegister, &value, &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(decodeLevel(value), 7);
    }

    void emptyPortName()
    {
        QSerialPort port;
        QString error;
        bool denied = true;
        LogCapture log;
        QVERIFY(!openSettingsPort(&port, QString(), &error, &denied));
        QCOMPARE(error, QString::fromUtf8(serialtext::kNoPort));
        QVERIFY(!denied);
        QVERIFY(log.events("serial-").isEmpty());
    }

    void verifiedBatch()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        loadCamera(peer);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        QVERIFY(service.settingsReady());
        service.loadSettings();
        QCOMPARE(service.imageSettings(), kCameraValues);
        QVERIFY(service.wiredRxCapable());
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("device"));

        // A request equal to what the camera holds is sent in full.
        peer.clearFrames();
        service.applyWiredImageSettings(kCameraValues);
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kShadingRegister, kSenseRegister, kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(service.statusTrSource(), QStringLiteral("유선 설정 적용 완료"));

        // Only the mirror changed: the toggle register and the save command.
        peer.clearFrames();
        service.applyWiredImageSettings({{"flip", 1}, {"mirror", 1}, {"focus", 1}, {"shading", 4}, {"sense", 7}});
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(service.imageSettings().value("mirror").toInt(), 1);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("mirror").toInt(), 1);
        QCOMPARE(record.value("portId").toString(), peer.slavePath());
        QVERIFY(isCompleteImageSettings(service.cachedImageSettings("usb-1", "reg_1a2b3c4d")));
    }

    // The camera takes the writes and then stops answering: the batch ends
    // in the verify error, the shown values stay, reads stay expected.
    void readBackFails()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        loadCamera(peer);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        service.loadSettings();
        QVERIFY(service.wiredRxCapable());
        // 3 reads so far, 3 before the batch, 4 writes; nothing after that.
        peer.setStopAfterFrames(10);
        service.applyWiredImageSettings({{"flip", 0}, {"mirror", 1}, {"focus", 0}, {"shading", 9}, {"sense", 0}});
        QCOMPARE(peer.writes().size(), 4);
        QCOMPARE(service.statusTrSource(), QStringLiteral("적용 후 확인에 실패했습니다. %1"));
        QCOMPARE(service.lastError(), QStringLiteral("적용 후 확인에 실패했습니다. 카메라 설정 읽기에 실패했습니다"));
        QCOMPARE(service.imageSettings(), kCameraValues);
        QVERIFY(service.wiredRxCapable());
        QVERIFY(!service.busy());
    }

    void writeOnlyBatch()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        peer.setAnswersReads(false);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        service.loadSettings();
        QVERIFY(!service.wiredRxCapable());
        QVERIFY(service.lastError().isEmpty());
        QCOMPARE(service.statusTrSource(), QStringLiteral("장치가 설정 응답을 보내지 않습니다 — 전송 전용으로 계속합니다"));
        QVERIFY(service.settingsReady());

        peer.clearFrames();
        LogCapture log;
        const QVariantMap sent{{"flip", 1}, {"mirror", 1}, {"focus", 0}, {"shading", 2}, {"sense", 3}};
        service.applyWiredImageSettings(sent);
        QVERIFY(service.busy()); // on the pool, the GUI thread goes on
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer),
                 (QList<quint16>{kShadingRegister, kSenseRegister, kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(service.imageSettings(), sent);
        QCOMPARE(service.statusTrSource(), QStringLiteral("설정 저장 완료"));
        QCOMPARE(fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d").value("shading").toInt(), 2);
        QVERIFY(log.messages().filter("batch-ok-write-only tx8018={flip=1 mirror=1 focus=0} save=1").size() == 1);
    }

    // The operator binds another camera while a write-only batch runs: the
    // camera that got the values still has them remembered under its key
    // and the port of the batch's start; the new binding is left alone.
    void writeOnlyOutcomeAfterRebind()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        peer.setAnswersReads(false);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_first001"));
        const QVariantMap sent{{"flip", 0}, {"mirror", 1}, {"focus", 1}, {"shading", 6}, {"sense", 9}};
        service.applyWiredImageSettings(sent);
        QVERIFY(service.busy());
        service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_second02"));
        QVERIFY(fixture.waitIdle());
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_first001");
        QCOMPARE(record.value("shading").toInt(), 6);
        QCOMPARE(record.value("mirror").toInt(), 1);
        QCOMPARE(record.value("portId").toString(), peer.slavePath());
        QVERIFY(fixture.store.wiredImageSettingsForCamera("reg_second02").isEmpty());
        QCOMPARE(service.cachedImageSettings("usb-1", "reg_first001").value("sense").toInt(), 9);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("manualDefault"));
        QCOMPARE(service.imageSettings(), (QVariantMap{{"shading", 0}, {"sense", 0}}));
        // Binding the first camera again restores what it was sent.
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_first001"));
        QCOMPARE(service.imageSettings(), sent);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
    }

    void refusals_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("error");
        QTest::newRow("focus -1") << QVariantMap{{"flip", 1}, {"mirror", 0}, {"focus", -1}}
                                  << QStringLiteral("포커스 어시스트를 선택하세요");
        QTest::newRow("no mirror") << QVariantMap{{"flip", 1}, {"focus", 0}} << QStringLiteral("좌우 반전을 선택하세요");
    }
    void refusals()
    {
        QFETCH(QVariantMap, values);
        QFETCH(QString, error);
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        fixture.service->bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QSignalSpy busy(fixture.service.get(), &CameraSettingsService::busyChanged);
        fixture.service->applyWiredImageSettings(values);
        QCOMPARE(fixture.service->statusTrSource(), error);
        QCOMPARE(busy.size(), 0);
        QTest::qWait(50);
        QVERIFY(peer.frames().isEmpty());
    }

    void unsupportedModelIsRefused()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1", QStringLiteral("ZQ4")));
        QVERIFY(!service.supportsWiredSettings());
        QCOMPARE(service.modelName(), QStringLiteral("ZQ4"));
        QVERIFY(service.statusTrSource().startsWith(QStringLiteral("등록 시 카메라 모델을")));
        service.applyImageSettings({{"flip", 1}});
        QCOMPARE(service.lastError(), service.wiredSettingsHint());
        QVERIFY(peer.frames().isEmpty());
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1", QStringLiteral("  krt310 ")));
        QVERIFY(service.supportsWiredSettings());
        QCOMPARE(service.modelName(), QStringLiteral("krt310"));
    }
};

PAVO_REGISTER_TEST(WiredPortTest);

#include "tst_wiredport.moc"
