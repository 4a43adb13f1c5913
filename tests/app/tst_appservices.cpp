#include "AppServices.h"
#include "CameraManager.h"
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "FontPolicy.h"
#include "LocalSettingsStore.h"
#include "SlotLayoutController.h"
#include "TestRegistry.h"
#include "WifiChannelSurveyService.h"
#include "WifiConnectService.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QTest>

#include <gst/gst.h>

#include <memory>

namespace {

// The context properties, in the order the interface expects them to
// appear and to be cleared.
const QStringList kPublished{"settingsStore", "registry",    "camera",            "layout",
                             "cameraSettings", "wifiConnect", "wifiChannelSurvey", "digitOnlyIme"};

// An object in the shell engine's root context that notes, each time a
// context property appears or changes, which of them hold an object: one
// '1' or '0' per name of kPublished. Adding a context property re-evaluates
// the bindings of the context, changing one notifies its readers, so the
// notes show the order of publication and of clearing.
QObject *createWatcher(QQmlEngine &engine)
{
    QStringList checks;
    for (const QString &name : kPublished)
        checks << QStringLiteral("((typeof %1 !== \"undefined\" && %1) ? \"1\" : \"0\")").arg(name);
    const QByteArray source = QStringLiteral("import QtQml\n"
                                             "QtObject {\n"
                                             "    property var notes: []\n"
                                             "    property string present: %1\n"
                                             "    onPresentChanged: notes.push(present)\n"
                                             "    Component.onCompleted: notes.push(present)\n"
                                             "}\n")
                                  .arg(checks.join(QStringLiteral(" + ")))
                                  .toUtf8();
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/tests/PublicationWatcher.qml")));
    QObject *watcher = component.create(engine.rootContext());
    if (!watcher)
        qWarning().noquote() << component.errorString();
    return watcher;
}

// The notes with repeats dropped: the first value may be noted twice.
QStringList notesOf(QObject *watcher)
{
    QStringList notes;
    for (const QString &note : watcher->property("notes").toStringList()) {
        if (notes.isEmpty() || notes.last() != note)
            notes << note;
    }
    return notes;
}

// "00000000", "10000000", ... "11111111": one more name at each step.
QStringList growing()
{
    QStringList steps;
    for (qsizetype n = 0; n <= kPublished.size(); ++n)
        steps << QString(n, QLatin1Char('1')) + QString(kPublished.size() - n, QLatin1Char('0'));
    return steps;
}

} // namespace

// The service set as start-up creates, exposes and tears it down.
class AppServicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void publishesInOrderAndTearsDownInOrder()
    {
        QQmlApplicationEngine engine;
        std::unique_ptr<QObject> watcher(createWatcher(engine));
        QVERIFY(watcher);
        pavo::app::AppServices services;
        services.create(engine, pavo::app::FontPolicyResult());

        QCOMPARE(notesOf(watcher.get()), growing());
        QQmlContext *context = engine.rootContext();
        auto published = [context](const char *name) {
            return context->contextProperty(QLatin1String(name)).value<QObject *>();
        };
        QCOMPARE(published("settingsStore"), services.settingsStore());
        QCOMPARE(published("registry"), services.registry());
        QCOMPARE(published("camera"), services.cameraManager());
        QCOMPARE(published("layout"), services.layout());
        QCOMPARE(published("cameraSettings"), services.cameraSettings());
        QCOMPARE(published("wifiConnect"), services.wifiConnect());
        QCOMPARE(published("wifiChannelSurvey"), services.channelSurvey());
        QVERIFY(published("digitOnlyIme"));
        // The Wi-Fi services got the platform adapter.
        QVERIFY(services.platformAdapter());
        QVERIFY(services.wifiConnect()->available());

        // Which service went when, whether every context property was
        // cleared by then, and whether the adapter was still there.
        QStringList gone;
        bool contextClearedFirst = true;
        bool adapterOutlivesServices = true;
        auto watch = [&](QObject *service, const QString &name) {
            QObject::connect(service, &QObject::destroyed, [&, name] {
                gone << name;
                for (const QString &property : kPublished)
                    contextClearedFirst = contextClearedFirst && !context->contextProperty(property).value<QObject *>();
                adapterOutlivesServices = adapterOutlivesServices && services.platformAdapter();
            });
        };
        watch(services.settingsStore(), QStringLiteral("settingsStore"));
        watch(services.registry(), QStringLiteral("registry"));
        watch(services.cameraManager(), QStringLiteral("camera"));
        watch(services.layout(), QStringLiteral("layout"));
        watch(services.cameraSettings(), QStringLiteral("cameraSettings"));
        watch(services.wifiConnect(), QStringLiteral("wifiConnect"));
        watch(services.channelSurvey(), QStringLiteral("wifiChannelSurvey"));
        watch(published("digitOnlyIme"), QStringLiteral("digitOnlyIme"));
        const qsizetype notesBefore = notesOf(watcher.get()).size();

        services.teardown(engine);

        // Cleared one by one in the order of publication, before anything
        // was deleted.
        QStringList cleared;
        for (qsizetype n = 1; n <= kPublished.size(); ++n)
            cleared << QString(n, QLatin1Char('0')) + QString(kPublished.size() - n, QLatin1Char('1'));
        QCOMPARE(notesOf(watcher.get()).mid(notesBefore), cleared);
        QVERIFY(contextClearedFirst);
        for (const QString &name : kPublished)
            QVERIFY2(!context->contextProperty(name).value<QObject *>(), qPrintable(name));

        QCOMPARE(gone.size(), kPublished.size());
        QVERIFY(gone.indexOf(QStringLiteral("wifiConnect")) < gone.indexOf(QStringLiteral("wifiChannelSurvey")));
        QVERIFY(gone.indexOf(QStringLiteral("wifiChannelSurvey")) < gone.indexOf(QStringLiteral("settingsStore")));
        QVERIFY(gone.indexOf(QStringLiteral("camera")) < gone.indexOf(QStringLiteral("registry")));
        QVERIFY(adapterOutlivesServices);
        QVERIFY(!services.platformAdapter());
        QVERIFY(!services.wifiConnect() && !services.channelSurvey() && !services.cameraSettings());
    }
};

PAVO_REGISTER_TEST(AppServicesTest);
#include "tst_appservices.moc"
