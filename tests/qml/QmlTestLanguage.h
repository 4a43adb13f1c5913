#pragma once

#include <QCoreApplication>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>

// The interface language of a test engine: installs the application's
// catalogue for the language and re-translates the engine, as a language
// switch at run time does. GUI thread only; owns its translator.
class QmlTestLanguage
{
public:
    void setEngine(QQmlEngine *engine) { m_engine = engine; }

    bool set(const QString &code)
    {
        QCoreApplication::removeTranslator(&m_translator);
        const bool loaded = m_translator.load(QStringLiteral(":/i18n/pavocameramanager_%1.qm").arg(code));
        if (loaded)
            QCoreApplication::installTranslator(&m_translator);
        if (m_engine)
            m_engine->retranslate();
        return loaded;
    }

private:
    QTranslator m_translator;
    QQmlEngine *m_engine = nullptr;
};

// The style and import paths start-up gives the shell engine.
inline void prepareQmlTestEngine(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral(":/styles"));
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}
