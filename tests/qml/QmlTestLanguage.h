#pragma once

#include <QCoreApplication>
#include <QQmlEngine>
#include <QTranslator>

// Switches a test engine's interface language as start-up does: the
// compiled-in catalogue in place of the last one, then the engine's texts
// re-translated. GUI thread; owns its translator.
class QmlTestLanguage
{
public:
    ~QmlTestLanguage() { QCoreApplication::removeTranslator(&m_translator); }

    bool switchTo(QQmlEngine *engine, const QString &code)
    {
        QCoreApplication::removeTranslator(&m_translator);
        const bool loaded = m_translator.load(QStringLiteral(":/i18n/pavocameramanager_%1.qm").arg(code));
        if (loaded)
            QCoreApplication::installTranslator(&m_translator);
        if (engine)
            engine->retranslate();
        return loaded;
    }

private:
    QTranslator m_translator;
};
