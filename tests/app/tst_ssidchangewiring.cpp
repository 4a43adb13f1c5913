/*
 * Builds the application's services around a QML engine, emits wifiSsidApplied by hand in place of
 * a real camera change, and reads the wifiSsidChangeOutcome signals that answer it. One camera id
 * goes through three emissions in a fixed order: refused while recording, then removed, then
 * already gone. Each step relies on the registry state left by the one before.
 */
#include "AppServices.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "FontPolicy.h"
#include "TestRegistry.h"

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QTest>

#include <gst/gst.h>

using namespace pavo::app;

// What start-up does when the settings service announces a camera's new
// network name: the camera's registration goes, and what became of it, a
// refusal of the registry included, reaches the interface as
// wifiSsidChangeOutcome.
class SsidChangeWiringTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the services are created, since GStreamer has to be initialised before its
    // other functions are used.
    void initTestCase() { gst_init(nullptr, nullptr); }

    void outcomeReachesTheInterface()
    {
        QQmlApplicationEngine engine;
        AppServices services;
        services.create(engine, FontPolicyResult());
        CameraRegistry *registry = services.registry();
        CameraSettingsService *settings = services.cameraSettings();
        const QString id = registry->registerWireless(QStringLiteral("12345678"), {}, {}, {}, QStringLiteral("ZQ4+"),
                                                      QStringLiteral("TARK_Lobby1234"));
        QVERIFY2(!id.isEmpty(), qPrintable(registry->statusMessage()));
        QSignalSpy outcome(settings, &CameraSettingsService::wifiSsidChangeOutcome);

        // The camera records: the registry keeps it and says why.
        registry->setRecordingPredicate([&id](const QString &registeredCameraId) { return registeredCameraId == id; });
        // No event loop runs between this and the count below, so the outcome must arrive during
        // the emit itself.
        emit settings->wifiSsidApplied(id, QStringLiteral("TARK_Gate-North1"));
        QCOMPARE(outcome.size(), 1);
        QCOMPARE(outcome.at(0).at(0).toString(), id);
        QCOMPARE(outcome.at(0).at(1).toString(), QStringLiteral("TARK_Gate-North1"));
        QCOMPARE(outcome.at(0).at(2).toBool(), false);
        QVERIFY(!outcome.at(0).at(3).toString().isEmpty());
        // Argument 2 is false both for a refusal and for a camera already gone. This one tells
        // them apart: true here, false in the third emission.
        QCOMPARE(outcome.at(0).at(4).toBool(), true);
        QCOMPARE(outcome.at(0).at(3).toString(), registry->statusMessage());
        QVERIFY(!registry->cameraById(id).isEmpty());

        // An empty predicate lifts the recording block, so the same request now goes through.
        registry->setRecordingPredicate({});
        emit settings->wifiSsidApplied(id, QStringLiteral("TARK_Gate-North1"));
        QCOMPARE(outcome.size(), 2);
        QCOMPARE(outcome.at(1).at(0).toString(), id);
        QCOMPARE(outcome.at(1).at(2).toBool(), true);
        QVERIFY(outcome.at(1).at(3).toString().isEmpty());
        QCOMPARE(outcome.at(1).at(4).toBool(), true);
        QVERIFY(registry->cameraById(id).isEmpty());

        // Gone already: nothing to unregister, and nothing refused.
        emit settings->wifiSsidApplied(id, QStringLiteral("TARK_Gate-North1"));
        QCOMPARE(outcome.size(), 3);
        QCOMPARE(outcome.at(2).at(0).toString(), id);
        QCOMPARE(outcome.at(2).at(2).toBool(), false);
        QVERIFY(outcome.at(2).at(3).toString().isEmpty());
        QCOMPARE(outcome.at(2).at(4).toBool(), false);
        // Called while the engine still exists, as it is handed over here.
        services.teardown(engine);
    }
};

PAVO_REGISTER_TEST(SsidChangeWiringTest);
#include "tst_ssidchangewiring.moc"
