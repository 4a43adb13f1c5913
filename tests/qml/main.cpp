#include "FontPolicy.h"
#include "TestHome.h"

#include <QFontDatabase>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// Gives every test engine what start-up gives the shell engine: the style,
// the module and style import paths and an AppFonts built from the system
// font, so the QML tests need no bundled font. Built before the application
// object, so the temporary home is in place before anything reads HOME (the
// QML disk cache among them).
class QmlTestSetup : public QObject
{
    Q_OBJECT
public:
    QmlTestSetup()
    {
        // Before any engine exists, as at start-up: the style is fixed once
        // QtQuick.Controls is first imported.
        QQuickStyle::setStyle(QStringLiteral("PAVOStyle"));
        QQuickStyle::setFallbackStyle(QStringLiteral("Basic"));
    }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(":/styles"));
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonType<pavo::app::FontPolicy>(
            "PAVOCameraManager", 1, 0, "AppFonts", [](QQmlEngine *, QJSEngine *) -> QObject * {
                pavo::app::FontPolicyResult fonts;
                const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
                fonts.koFamily = fonts.enFamily = fonts.jaFamily = family;
                fonts.jaSource = pavo::app::JaSystemFallback;
                return new pavo::app::FontPolicy(fonts);
            });
    }

private:
    pavo::test::TestHome m_home;
};

QUICK_TEST_MAIN_WITH_SETUP(pavo_qml, QmlTestSetup)

#include "main.moc"
