#include "AppServices.h"
#include "FontPolicy.h"
#include "TestRegistry.h"
#include "WifiChannelSurveyService.h"
#include "WifiConnectService.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTest>

#include <gst/gst.h>

// The service set as start-up creates, exposes and tears it down: the Wi-Fi
// services get the platform adapter and are published between
// "cameraSettings" and "digitOnlyIme".
class AppServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void publishesAndClearsTheWifiServices()
    {
        QQmlApplicationEngine engine;
        pavo::app::AppServices services;
        services.create(engine, pavo::app::FontPolicyResult());
        QQmlContext *context = engine.rootContext();
        auto *connect = qobject_cast<pavo::app::WifiConnectService *>(
            context->contextProperty(QStringLiteral("wifiConnect")).value<QObject *>());
        auto *survey = qobject_cast<pavo::app::WifiChannelSurveyService *>(
            context->contextProperty(QStringLiteral("wifiChannelSurvey")).value<QObject *>());
        QVERIFY(connect && survey);
        QCOMPARE(connect, services.wifiConnect());
        QVERIFY(connect->available());
        QVERIFY(context->contextProperty(QStringLiteral("digitOnlyIme")).value<QObject *>());
        services.teardown(engine);
        for (const char *name : {"settingsStore", "registry", "camera", "layout", "wifiConnect", "wifiChannelSurvey",
                                 "digitOnlyIme"})
            QVERIFY2(!context->contextProperty(QLatin1String(name)).value<QObject *>(), name);
        QVERIFY(!services.wifiConnect() && !services.channelSurvey());
    }
};

PAVO_REGISTER_TEST(AppServicesTest);
#include "tst_appservices.moc"
