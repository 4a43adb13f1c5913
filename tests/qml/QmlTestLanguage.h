#pragma once

#include <QCoreApplication>
#include <QQmlEngine>
#include <QString>
#include <QTranslator>

#include <functional>

// Switches a test engine's interface language as start-up does: the
// compiled-in catalogue in place of the last one, then the engine's texts
// re-translated. GUI thread; owns its translator.
class QmlTestLanguage
{
public:
    // The setup object, and this with it, may outlive the application.
    ~QmlTestLanguage()
    {
        if (QCoreApplication::instance())
            QCoreApplication::removeTranslator(&m_translator);
    }

    // The engine that set() re-translates.
    void setEngine(QQmlEngine *engine) { m_engine = engine; }
    bool set(const QString &code) { return switchTo(m_engine, code); }

    bool switchTo(QQmlEngine *engine, const QString &code) { return switchTo(engine, code, {}); }

    // The same where C++ services keep translated texts of their own:
    // retranslateServices runs once the catalogue is in place and before
    // the engine, whose bindings then read the services' new texts.
    bool switchTo(QQmlEngine *engine, const QString &code, const std::function<void()> &retranslateServices)
    {
        QCoreApplication::removeTranslator(&m_translator);
        const bool loaded = m_translator.load(QStringLiteral(":/i18n/pavocameramanager_%1.qm").arg(code));
        if (loaded)
            QCoreApplication::installTranslator(&m_translator);
        if (retranslateServices)
            retranslateServices();
        if (engine)
            engine->retranslate();
        return loaded;
    }

private:
    QTranslator m_translator;
    QQmlEngine *m_engine = nullptr;
};
