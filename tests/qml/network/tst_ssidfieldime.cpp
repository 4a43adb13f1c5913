/*
 * Sends hand-made input method events to the network-name field of ImeFixture.qml, then checks the
 * field's text, the draft behind it and that no composition stays visible. initTestCase builds the
 * services, loads and binds the fixture, and keeps pointers to the field and the drafts object;
 * each row of inputMethod_data reuses that one field. cleanupTestCase destroys the view before
 * reading the collected QML warnings, so that those raised during its destruction count too.
 */
#include "CameraRegistry.h"
#include "CameraSettingsService.h"
#include "DigitOnlyImeGuard.h"
#include "LocalSettingsStore.h"
#include "QmlTestFonts.h"
#include "QmlTestWarnings.h"
#include "TestHome.h"
#include "WifiChannelSurveyService.h"

#include "AppFolders.h"

#include <QInputMethodEvent>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

#include <memory>

using namespace pavo::app;

// The input method against the network-name field itself: the real guard
// that the field installs, then the field's length limit, then the
// section's normalising handler, in that order.
class SsidFieldImeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test's handler is in place by now: the watch goes above it.
        ProductQmlWarnings::instance().install();
        // The variable comes before applyTestSettingsFolder, and both come before the store loads,
        // to keep the store within the temporary home.
        qputenv("PAVO_TEST_SETTINGS_DIR", (m_home.path() + QStringLiteral("/ini")).toUtf8());
        applyTestSettingsFolder();
        m_store = std::make_unique<LocalSettingsStore>();
        m_store->load();
        m_registry = std::make_unique<CameraRegistry>(m_store.get());
        CameraSettingsService::Options options;
        // Nothing answers there: the camera is bound but never read.
        options.cameraBaseUrl = QStringLiteral("http://127.0.0.1:9");
        options.serialPorts = [] { return QList<SerialPortFacts>{}; };
        options.offerSettingsFile = m_home.path() + QStringLiteral("/offer.ini");
        m_settings = std::make_unique<CameraSettingsService>(options);
        m_survey = std::make_unique<WifiChannelSurveyService>();

        m_view = std::make_unique<QQuickView>();
        QQmlEngine *engine = m_view->engine();
        engine->addImportPath(QStringLiteral(":/styles"));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        registerTestAppFonts();
        // Import paths and context properties must be in place before setSource, because the
        // fixture resolves its imports and evaluates its bindings while loading.
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("registry"), m_registry.get());
        context->setContextProperty(QStringLiteral("cameraSettings"), m_settings.get());
        context->setContextProperty(QStringLiteral("wifiChannelSurvey"), m_survey.get());
        context->setContextProperty(QStringLiteral("digitOnlyIme"), &m_guard);
        m_view->setSource(QUrl::fromLocalFile(QStringLiteral(QUICK_TEST_SOURCE_DIR "/ImeFixture.qml")));
        // A fixture that failed to load has no usable root object, so the test stops here with the
        // first QML error. The isEmpty check keeps first() off an empty list.
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(m_view->errors().isEmpty()
                                                                   ? QString() : m_view->errors().first().toString()));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QObject *fixture = m_view->rootObject()->property("fixture").value<QObject *>();
        QVERIFY(fixture);
        // Untyped parameters of a QML function are QVariants to the meta-object system; plain
        // QString arguments would not match the function.
        QMetaObject::invokeMethod(fixture, "bind", Q_ARG(QVariant, QStringLiteral("wireless")),
                                  Q_ARG(QVariant, QStringLiteral("streaming")));
        m_field = m_view->rootObject()->findChild<QQuickItem *>(QStringLiteral("ssidField"));
        QVERIFY(m_field);
        // A disabled field could not take the focus that each row waits for.
        QVERIFY(m_field->isEnabled());
        m_drafts = fixture->property("drafts").value<QObject *>();
        QVERIFY(m_drafts);
    }

    void cleanupTestCase()
    {
        m_view.reset();
        const QStringList warnings = ProductQmlWarnings::instance().report();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The field holds "before" with the cursor at its end. A null commit, written QString(), means
    // that the event carries a composition only.
    void inputMethod_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("after");

        QTest::newRow("Hangul being composed shows nothing") << "Cam" << QStringLiteral("ㅎ") << QString() << "Cam";
        QTest::newRow("Latin commit") << "" << QString() << "abcDEF09" << "abcDEF09";
        // The space, the Hangul syllable and the dot are dropped from the commit; a, b, -, c, _
        // and d remain.
        QTest::newRow("mixed commit keeps what a name may hold")
            << "" << QString() << QStringLiteral("a b-c_한.d") << "ab-c_d";
        QTest::newRow("Hangul commit inserts nothing") << "Cam" << QString() << QStringLiteral("한글") << "Cam";
        QTest::newRow("committed full name loses its prefix") << "" << QString() << "TARK_Field-Cam_01" << "Field-Cam_01";
        // 18 characters are there already, so of the four committed only X and Y fit within 20.
        QTest::newRow("commit past 20 characters is cut") << "abcdefghij01234567" << QString() << "XYZW"
                                                          << "abcdefghij01234567XY";
    }

    void inputMethod()
    {
        QFETCH(QString, before);
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        QFETCH(QString, after);

        // Overwrites whatever the previous row left, since the rows share the field.
        m_field->setProperty("text", before);
        m_field->forceActiveFocus();
        QTRY_VERIFY(m_field->hasActiveFocus());
        // Placed at the end so that the commit is appended to "before" and not inserted into it.
        m_field->setProperty("cursorPosition", before.size());

        QInputMethodEvent event(preedit, {});
        // Tests for null, not empty: a row without a commit leaves the event's commit string
        // unset.
        if (!commit.isNull())
            event.setCommitString(commit);
        // Delivered before the call returns, so the comparisons can follow at once and the event
        // may live on the stack.
        QCoreApplication::sendEvent(m_field, &event);

        QCOMPARE(m_field->property("text").toString(), after);
        // The field's text alone would not show that the name had also reached the draft.
        QCOMPARE(m_drafts->property("draftSsid").toString(), after);
        // No composition is left showing in the field.
        QCOMPARE(m_field->property("preeditText").toString(), QString());
    }

private:
    // Members are destroyed in reverse order: the view goes before the services and the guard that
    // its context refers to, and the home goes last.
    pavo::test::TestHome m_home;
    DigitOnlyImeGuard m_guard;
    std::unique_ptr<LocalSettingsStore> m_store;
    std::unique_ptr<CameraRegistry> m_registry;
    std::unique_ptr<CameraSettingsService> m_settings;
    std::unique_ptr<WifiChannelSurveyService> m_survey;
    std::unique_ptr<QQuickView> m_view;
    // Both pointers refer to objects of the loaded fixture, not owned here, and must not be used
    // once m_view is reset.
    QQuickItem *m_field = nullptr;
    QObject *m_drafts = nullptr;
};

int main(int argc, char **argv)
{
    // Chosen before the view's engine first imports QtQuick.Controls, after which the style can no
    // longer change.
    QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
    QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    QGuiApplication app(argc, argv);
    SsidFieldImeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ssidfieldime.moc"
