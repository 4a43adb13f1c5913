#include "QmlTestEngine.h"
#include "QmlTestFonts.h"
#include "QmlTestLanguage.h"
#include "TestHome.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQuickTest>

// Gives every test engine what start-up gives the shell engine: the style,
// the module and style import paths and an AppFonts built from the system
// font, so the QML tests need no bundled font. Built before the application
// object, so the temporary home is in place before anything reads HOME (the
// QML disk cache among them). As "qmlTest" it switches the language.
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

    Q_INVOKABLE bool setLanguage(const QString &code) { return m_language.set(code); }

public slots:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        prepareQmlTestEngine(engine);
        registerTestAppFonts();
        m_language.setEngine(engine);
        engine->rootContext()->setContextProperty(QStringLiteral("qmlTest"), this);
    }

private:
    pavo::test::TestHome m_home;
    QmlTestLanguage m_language;
};

PAVO_QUICK_TEST_MAIN_WITH_SETUP(pavo_qml, QmlTestSetup)

#include "main.moc"
