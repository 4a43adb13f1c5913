#include "CameraHttpApi.h"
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
#include <QTimer>

using namespace pavo::app;
using pavo::sim::CameraHttpApi;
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

// Brightness and sensitivity 5, and no answer to a read.
void holdLevelsOfFiveSilently(RegisterPtyPeer &peer)
{
    peer.setRegister(kShadingRegister, encodeLevelRegister(kShadingTag, 5));
    peer.setRegister(kSenseRegister, encodeLevelRegister(kSenseTag, 5));
    peer.setAnswersReads(false);
}

// A started peer holding loadCamera's values.
bool startCamera(RegisterPtyPeer &peer)
{
    if (!peer.start())
        return false;
    loadCamera(peer);
    return true;
}

QList<quint16> writtenAddresses(const RegisterPtyPeer &peer)
{
    QList<quint16> addresses;
    for (const RegisterPtyPeer::Frame &frame : peer.writes())
        addresses.append(frame.address);
    return addresses;
}

// The camera bound, with the peer's port as the operator's pick.
void bindPicked(CameraSettingsService &service, const RegisterPtyPeer &peer, const QString &registeredId)
{
    service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity(registeredId));
    service.setSelectedSerialPort(peer.slavePath());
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
        QVERIFY(startCamera(peer));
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
        QVERIFY(startCamera(peer));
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

    // A listed port is not the camera's until the operator picks it: no
    // construction, bind, refresh or request sends a frame to it.
    void nothingGoesToAPortNobodyPicked()
    {
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        QVERIFY(service.selectedSerialPort().isEmpty());
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        service.refreshSerialPorts(true);
        QCOMPARE(service.serialPorts().size(), 1);
        QVERIFY(service.selectedSerialPort().isEmpty());
        QVERIFY(!service.wiredWriteArmed());
        QVERIFY(!service.settingsReady());
        QCOMPARE(service.statusTrSource(), QStringLiteral("설정 포트를 선택하면 영상 설정을 변경할 수 있습니다"));
        service.applyWiredImageSettings(kCameraValues);
        QCOMPARE(service.lastError(), QStringLiteral("설정 포트를 선택하세요"));
        service.setShading(3);
        service.loadSettings();
        service.readTestWired();
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.lastError(), QStringLiteral("설정 포트를 선택하세요"));
        QTest::qWait(50);
        QVERIFY(peer.frames().isEmpty());

        // The operator's pick arms the camera and reads nothing by itself.
        service.setSelectedSerialPort(peer.slavePath());
        QVERIFY(service.wiredWriteArmed());
        QVERIFY(service.settingsReady());
        QTest::qWait(50);
        QVERIFY(peer.frames().isEmpty());
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.imageSettings(), kCameraValues);
    }

    void verifiedBatch()
    {
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        bindPicked(service, peer, "reg_1a2b3c4d");
        QVERIFY(service.settingsReady());
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.imageSettings(), kCameraValues);
        QVERIFY(service.wiredRxCapable());
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("device"));

        // A request equal to what the camera holds is sent in full; the
        // trace names what was read before it.
        peer.clearFrames();
        LogCapture log;
        service.applyWiredImageSettings(kCameraValues);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kShadingRegister, kSenseRegister, kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(service.statusTrSource(), QStringLiteral("유선 설정 적용 완료"));
        const QStringList batch = log.messages().filter(QStringLiteral("\"batch-ok\""));
        QCOMPARE(batch.size(), 1);
        QVERIFY2(batch.first().contains(QStringLiteral("before={ \"flip=1 mirror=0 focus=1 shading=4 sense=7\" }")),
                 qPrintable(batch.first()));

        // Only the mirror changed: the toggle register and the save command.
        peer.clearFrames();
        service.applyWiredImageSettings({{"flip", 1}, {"mirror", 1}, {"focus", 1}, {"shading", 4}, {"sense", 7}});
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(service.imageSettings().value("mirror").toInt(), 1);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("mirror").toInt(), 1);
        QCOMPARE(record.value("portId").toString(), peer.slavePath());
        QVERIFY(isCompleteImageSettings(service.cachedImageSettings("usb-1", "reg_1a2b3c4d")));

        // Read back, the levels are shown; but a batch that carried none
        // remembers none as sent.
        service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_toggles1"));
        service.setSelectedSerialPort(peer.slavePath());
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        service.applyWiredImageSettings({{"flip", 0}, {"mirror", 1}, {"focus", 1}});
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.statusTrSource(), QStringLiteral("유선 설정 적용 완료"));
        QCOMPARE(service.imageSettings().value("shading").toInt(), 4);
        const QVariantMap toggles = fixture.store.wiredImageSettingsForCamera("reg_toggles1");
        QCOMPARE(toggles.value("flip").toInt(), 0);
        QVERIFY(!toggles.contains("shading") && !toggles.contains("sense"));
    }

    // The camera takes the writes and then stops answering: the batch ends
    // in the verify error, the shown values stay, reads stay expected.
    void readBackFails()
    {
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        bindPicked(service, peer, "reg_1a2b3c4d");
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        QVERIFY(service.wiredRxCapable());
        // 3 reads so far, 3 before the batch, 4 writes; nothing after that.
        peer.setStopAfterFrames(10);
        service.applyWiredImageSettings({{"flip", 0}, {"mirror", 1}, {"focus", 0}, {"shading", 9}, {"sense", 0}});
        QVERIFY(fixture.waitIdle());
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
        bindPicked(service, peer, "reg_1a2b3c4d");
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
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
        bindPicked(service, peer, "reg_first001");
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
        QVERIFY(service.imageSettings().isEmpty());
        QVERIFY(service.selectedSerialPort().isEmpty()); // nobody picked one for it
        // Binding the first camera again restores what it was sent, and its port.
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_first001"));
        QCOMPARE(service.imageSettings(), sent);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        QCOMPARE(service.selectedSerialPort(), peer.slavePath());
    }

    // Levels nobody read or sent are unknown: not shown, not written, not
    // stored. The first one the operator sets goes out, whatever its value.
    void unknownLevelsAreNotWritten()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        holdLevelsOfFiveSilently(peer);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        QVERIFY(service.imageSettings().isEmpty());
        service.setSelectedSerialPort(peer.slavePath());
        const QVariantMap toggles{{"flip", 1}, {"mirror", 0}, {"focus", 0}};
        service.applyWiredImageSettings(toggles);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 5));
        QCOMPARE(service.imageSettings(), toggles);
        QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("flip").toInt(), 1);
        QVERIFY(!record.contains("shading") && !record.contains("sense"));

        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        QCOMPARE(service.imageSettings(), toggles);
        peer.clearFrames();
        QVariantMap withLevel = toggles;
        withLevel.insert("shading", 0);
        service.applyWiredImageSettings(withLevel);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kShadingRegister, kSaveRegister}));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 0));
        record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("shading").toInt(), 0);
        QVERIFY(!record.contains("sense"));
    }

    // A record as the earlier version wrote it holds levels of 0 that were
    // never read or sent (it stored the tab's defaults with the toggles).
    // They are not shown and are no baseline: a level the operator sets is
    // written, whatever its value, and no level nobody set ever goes out;
    // the record keeps its other keys.
    void levelsOfAnEarlierRecordAreUnknown()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        holdLevelsOfFiveSilently(peer);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        fixture.store.setWiredImageSettingsForCamera(
            "reg_1a2b3c4d", {{"flip", 0}, {"mirror", 0}, {"focus", 0}, {"shading", 0}, {"sense", 0},
                             {"portId", "/dev/ttyUSB0"}, {"sentAt", "2026-12-20T09:15:00Z"}});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        const QVariantMap toggles{{"flip", 0}, {"mirror", 0}, {"focus", 0}};
        QCOMPARE(service.imageSettings(), toggles);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        QCOMPARE(service.lastSentAt(), QStringLiteral("2026-12-20T09:15:00Z"));
        service.setSelectedSerialPort(peer.slavePath());

        const QVariantMap mirrored{{"flip", 0}, {"mirror", 1}, {"focus", 0}};
        service.applyWiredImageSettings(mirrored);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister, kSaveRegister}));
        QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QVERIFY(!record.contains("shading") && !record.contains("sense"));
        QCOMPARE(record.value("mirror").toInt(), 1);

        // The same again goes out whole: toggles and save, no level.
        peer.clearFrames();
        service.applyWiredImageSettings(mirrored);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 5));
        QCOMPARE(peer.registerValue(kSenseRegister), encodeLevelRegister(kSenseTag, 5));

        // Brightness 0 on purpose, with a toggle in the same batch.
        peer.clearFrames();
        service.applyWiredImageSettings({{"flip", 1}, {"mirror", 1}, {"focus", 0}, {"shading", 0}});
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kShadingRegister, kFlipMirrorFocusRegister, kSaveRegister}));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 0));
        QCOMPARE(peer.registerValue(kSenseRegister), encodeLevelRegister(kSenseTag, 5));
        record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("shading").toInt(), 0);
        QVERIFY(!record.contains("sense"));
        QCOMPARE(record.value("portId").toString(), peer.slavePath());

        // Known now, the brightness comes back; the sensitivity does not.
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1a2b3c4d"));
        QCOMPARE(service.imageSettings(), (QVariantMap{{"flip", 1}, {"mirror", 1}, {"focus", 0}, {"shading", 0}}));
    }

    // The single-value setters on a wired camera that does not answer
    // reads: each writes its own register, with the save unless it is
    // focus assist alone. Flip and mirror travel in the toggle register
    // with focus assist, but only the toggle that was asked for counts as
    // known afterwards.
    void writeOnlySettersAndTransmittedToggles()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        peer.setAnswersReads(false);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        // Nothing in a store: what a bind restores comes from the toggles
        // transmitted while this camera id is bound.
        service.setLocalSettingsStore(nullptr);
        bindPicked(service, peer, "reg_1");
        LogCapture log;
        service.setShading(12);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kShadingRegister, kSaveRegister}));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 9));
        QCOMPARE(service.imageSettings(), (QVariantMap{{"shading", 9}}));
        QCOMPARE(service.statusTrSource(), QStringLiteral("설정 저장 완료"));
        QCOMPARE(log.messages().filter(QStringLiteral("\"ok-write-only\"")).size(), 1);

        peer.clearFrames();
        service.setFocus(true);
        QVERIFY(fixture.waitIdle());
        QCOMPARE(writtenAddresses(peer), (QList<quint16>{kFlipMirrorFocusRegister}));
        QCOMPARE(peer.registerValue(kFlipMirrorFocusRegister), encodeFlipMirrorFocusRegister(0, 0, 1));
        QCOMPARE(service.imageSettings(), (QVariantMap{{"shading", 9}, {"focus", 1}}));

        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QCOMPARE(service.imageSettings(), (QVariantMap{{"focus", 1}}));
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_2"));
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_1"));
        QVERIFY(service.imageSettings().isEmpty());
    }

    // A camera bound before its registered id was known keeps its record
    // under the camera id; the first batch sent under the registered id
    // merges it there and removes the old one.
    void recordMovesToTheRegisteredId()
    {
        RegisterPtyPeer peer;
        QVERIFY(peer.start());
        peer.setAnswersReads(false);
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        service.bindCamera("usb-1", "wired", {{"cameraModel", "KRT310"}});
        service.setSelectedSerialPort(peer.slavePath());
        service.applyWiredImageSettings({{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 6}});
        QVERIFY(fixture.waitIdle());
        QCOMPARE(fixture.store.wiredImageSettingsForCamera("usb-1").value("shading").toInt(), 6);

        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_moved01"));
        QCOMPARE(service.imageSettings().value("shading").toInt(), 6);
        QCOMPARE(service.selectedSerialPort(), peer.slavePath());
        service.applyWiredImageSettings({{"flip", 1}, {"mirror", 1}, {"focus", 1}, {"sense", 2}});
        QVERIFY(fixture.waitIdle());
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_moved01");
        QCOMPARE(record.value("shading").toInt(), 6);
        QCOMPARE(record.value("sense").toInt(), 2);
        QCOMPARE(record.value("mirror").toInt(), 1);
        QVERIFY(fixture.store.wiredImageSettingsForCamera("usb-1").isEmpty());
        service.bindCamera("usb-9", "wired", pavo::test::wiredIdentity("reg_other9"));
        service.bindCamera("usb-1", "wired", pavo::test::wiredIdentity("reg_moved01"));
        QCOMPARE(service.selectedSerialPort(), peer.slavePath()); // the pick moved with it
    }

    // The drawer binds a wireless camera while a wired batch, verified or
    // write-only, is on the pool. The batch ends for its own camera, which
    // keeps what it was sent remembered; the wireless camera's load,
    // turned away while the batch held the service busy, runs then; nothing
    // of the batch lands on it.
    void batchYieldsToARebind_data()
    {
        QTest::addColumn<bool>("verified");
        QTest::newRow("verified") << true;
        QTest::newRow("write-only") << false;
    }
    void batchYieldsToARebind()
    {
        QFETCH(bool, verified);
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        peer.setAnswersReads(verified);
        CameraHttpApi api;
        QVERIFY(api.listen());
        api.setReply(QStringLiteral("/httpapi/disp"),
                     CameraHttpApi::Reply::json(R"({"flip":0,"mirror":0,"showgrid":0,"shading":2,"sense":3})"));
        api.setReply(QStringLiteral("/httpapi/wifi"), CameraHttpApi::Reply::json(R"({"ssid":"TARK_Camera001","channel":6})"));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())}, api.baseUrl());
        CameraSettingsService &service = *fixture.service;
        bindPicked(service, peer, "reg_1a2b3c4d");
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        QCOMPARE(service.wiredRxCapable(), verified);
        peer.clearFrames();
        service.applyWiredImageSettings({{"flip", 0}, {"mirror", 1}, {"focus", 0}, {"shading", 9}, {"sense", 0}});
        QVERIFY(service.busy());
        service.bindCamera("rtsp-1", "wireless", {{"registeredCameraId", "reg_w1"}});
        QCOMPARE(service.cameraId(), QStringLiteral("rtsp-1"));
        QVERIFY(fixture.waitIdle());
        QCOMPARE(api.requestCount(QStringLiteral("/httpapi/disp")), 1);
        QVERIFY(service.settingsReady());
        QCOMPARE(service.imageSettings().value("shading").toInt(), 2);
        QCOMPARE(service.statusTrSource(), QStringLiteral("조회 완료"));
        QCOMPARE(peer.registerValue(kShadingRegister), encodeLevelRegister(kShadingTag, 9));
        const QVariantMap record = fixture.store.wiredImageSettingsForCamera("reg_1a2b3c4d");
        QCOMPARE(record.value("mirror").toInt(), 1);
        QCOMPARE(record.value("shading").toInt(), 9);
        QVERIFY(fixture.store.wiredImageSettingsForCamera("reg_w1").isEmpty());
    }

    // A camera that answers reads slowly: the apply's reads, writes and
    // pauses keep the settings port, not the GUI thread; the event loop runs
    // throughout, and the port sees the steps in their order.
    void verifiedApplyLeavesTheEventLoopRunning_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::newRow("batch") << true;
        QTest::newRow("single setting") << false;
    }
    void verifiedApplyLeavesTheEventLoopRunning()
    {
        QFETCH(bool, batch);
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        bindPicked(service, peer, "reg_1a2b3c4d");
        service.loadSettings();
        QVERIFY(fixture.waitIdle());
        QVERIFY(service.wiredRxCapable());
        peer.clearFrames();
        peer.setReplyDelayMs(200);
        int ticksWhileBusy = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBusy += service.busy() ? 1 : 0; });
        ticker.start(10);
        LogCapture log;
        if (batch)
            service.applyWiredImageSettings({{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 6}, {"sense", 7}});
        else
            service.setShading(6);
        QVERIFY2(service.busy(), qPrintable(service.statusTrSource() + " / " + service.lastError()));
        QCOMPARE(service.statusTrSource(), QStringLiteral("유선 설정 적용 중…"));
        QVERIFY(fixture.waitIdle());
        QVERIFY(ticksWhileBusy > 0);
        QCOMPARE(service.statusTrSource(), QStringLiteral("유선 설정 적용 완료"));
        QCOMPARE(service.imageSettings().value("shading").toInt(), 6);
        QCOMPARE(service.imageSettingsSource(), QStringLiteral("lastSent"));
        QList<QPair<int, quint16>> steps;
        for (const RegisterPtyPeer::Frame &frame : peer.frames())
            steps.append({frame.command, frame.address});
        const QList<QPair<int, quint16>> expected{{0x20, kShadingRegister}, {0x20, kSenseRegister},
                                                  {0x20, kFlipMirrorFocusRegister}, {0x10, kShadingRegister},
                                                  {0x10, kSaveRegister}, {0x20, kShadingRegister},
                                                  {0x20, kSenseRegister}, {0x20, kFlipMirrorFocusRegister}};
        QCOMPARE(steps, expected);
        const QString result = batch ? QStringLiteral("\"batch-ok\"") : QStringLiteral("\"ok\"");
        QCOMPARE(log.messages().filter(result).size(), 1);
    }

    // A camera slow to answer holds a load or a test read for its time-outs
    // on the pool, not on the GUI thread; a read that comes back after the
    // operator bound another camera shows nothing of it there.
    void readsLeaveTheEventLoopRunning_data()
    {
        QTest::addColumn<bool>("test");
        QTest::addColumn<bool>("rebind");
        QTest::newRow("load") << false << false;
        QTest::newRow("test read") << true << false;
        QTest::newRow("load, then another camera bound") << false << true;
    }
    void readsLeaveTheEventLoopRunning()
    {
        QFETCH(bool, test);
        QFETCH(bool, rebind);
        RegisterPtyPeer peer;
        QVERIFY(startCamera(peer));
        SettingsFixture fixture({pavo::test::usbPort(peer.slavePath())});
        CameraSettingsService &service = *fixture.service;
        bindPicked(service, peer, "reg_1a2b3c4d");
        peer.setReplyDelayMs(200);
        int ticksWhileBusy = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ticksWhileBusy += service.busy() ? 1 : 0; });
        ticker.start(10);
        if (test)
            service.readTestWired();
        else
            service.loadSettings();
        QVERIFY(service.busy());
        QCOMPARE(service.statusTrSource(), QStringLiteral("장치값 불러오는 중…"));
        if (rebind)
            service.bindCamera("usb-2", "wired", pavo::test::wiredIdentity("reg_other"));
        QVERIFY(fixture.waitIdle());
        QVERIFY(ticksWhileBusy > 0);
        if (rebind) {
            QTest::qWait(3 * 200);
            QCOMPARE(service.cameraId(), QStringLiteral("usb-2"));
            QVERIFY(service.imageSettings().isEmpty());
            QVERIFY(!service.wiredRxCapable());
            QVERIFY(service.statusTrSource() != QStringLiteral("장치값을 불러왔습니다"));
            return;
        }
        QCOMPARE(service.imageSettings(), kCameraValues);
        QVERIFY(service.wiredRxCapable());
        QCOMPARE(service.statusTrSource(), QStringLiteral("장치값을 불러왔습니다"));
        QCOMPARE(peer.frames().size(), 3);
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
        fixture.service->setSelectedSerialPort(peer.slavePath());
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
