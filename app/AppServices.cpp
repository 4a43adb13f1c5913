#include "AppServices.h"

#include "DigitOnlyImeGuard.h"
#include "FontDiagnostics.h"
#include "FontPolicy.h"
#include "LocalSettingsStore.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>

namespace pavo::app {
namespace {

// In the order the interface expects them to be set and cleared.
const char *const kContextProperties[] = {"settingsStore", "digitOnlyIme"};

void pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
}

} // namespace

AppServices::AppServices() = default;

AppServices::~AppServices() = default;

void AppServices::create(QQmlApplicationEngine &engine, const FontPolicyResult &fonts)
{
    m_settingsStore = std::make_unique<LocalSettingsStore>();
    m_settingsStore->load();
    pump();

    m_imeGuard = std::make_unique<DigitOnlyImeGuard>();
    pump();

    m_settingsStore->setQmlEngine(&engine);
    m_settingsStore->applyCurrentLanguage();
    // The handler keeps its own copy of the font outcome; it lives as long
    // as the connection, that is as long as the store.
    LocalSettingsStore *store = m_settingsStore.get();
    QObject::connect(store, &LocalSettingsStore::languageChanged, QCoreApplication::instance(),
                     [fonts, store] { logFontLanguageSnapshot(fonts, store->language()); });
    pump();

    QQmlContext *context = engine.rootContext();
    context->setContextProperty(QStringLiteral("settingsStore"), m_settingsStore.get());
    context->setContextProperty(QStringLiteral("digitOnlyIme"), m_imeGuard.get());
}

void AppServices::teardown(QQmlApplicationEngine &engine)
{
    QQmlContext *context = engine.rootContext();
    for (const char *name : kContextProperties)
        context->setContextProperty(QLatin1String(name), nullptr);
    m_settingsStore.reset();
    m_imeGuard.reset();
}

} // namespace pavo::app
