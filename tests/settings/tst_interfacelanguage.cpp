/*
 * Exercises how LocalSettingsStore finds a translation catalogue and makes it take effect, both
 * for QCoreApplication::translate() and for QML bindings that are already running. Each test
 * creates a SettingsSandbox before its store, so the paths are redirected before any settings are
 * touched. The outcome is then read from the translated texts, the store's own state or the
 * "translation-load" lines that LogCapture gathers. The catalogue folder beside the executable,
 * the compiled-in resources and the working directory belong to the whole process, so a test that
 * changes one of them relies on its being put back.
 */
#include "LogCapture.h"
#include "SettingsSandbox.h"
#include "TestRegistry.h"

#include "LocalSettingsStore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

using namespace pavo::app;
using pavo::test::LogCapture;

// Takes the compiled-in catalogues out of the resources while it lives.
struct BuiltInCataloguesRemoved
{
    // The resource macros declare a function at the place where they are used, so this struct has
    // to stay outside the unnamed namespace below. Inside it the declared name would no longer
    // match the generated one.
    BuiltInCataloguesRemoved() { Q_CLEANUP_RESOURCE(pavo_i18n_translations); }
    ~BuiltInCataloguesRemoved() { Q_INIT_RESOURCE(pavo_i18n_translations); }
};

namespace {

QString installDirCatalogue(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/translations/") + name;
}

} // namespace

class InterfaceLanguageTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function, also after a failed one. The folder lies beside
    // the executable and not in the sandbox, and a catalogue left there would take precedence over
    // the built-in one in the next test.
    void cleanup()
    {
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/translations")).removeRecursively();
    }

    void switchingLoadsTheBuiltInCatalogue()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        store.load();
        // The spy starts after load(), so a language change made by loading is not counted.
        QSignalSpy language(&store, &LocalSettingsStore::languageChanged);
        LogCapture log;
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("ja")));
        QCOMPARE(language.size(), 1);
        const QStringList lines = log.events(QStringLiteral("translation-load"));
        QCOMPARE(lines.size(), 1);
        // The pattern is anchored at both ends, which fixes the fields and their order. Size and
        // hash stay open because they change with the text of the catalogue.
        QVERIFY(QRegularExpression(QStringLiteral("^translation-load language=ja source=qrc resource=pavocameramanager_ja\\.qm "
                                                  "size=\\d+ sha256=[0-9a-f]{64} loaded=true$"))
                    .match(lines.first()).hasMatch());
        QCOMPARE(QCoreApplication::translate("QObject", "설정을 저장하지 못했습니다."), QStringLiteral("設定を保存できませんでした。"));
        QCOMPARE((*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"))).value(QStringLiteral("ui/language")).toString(),
                 QStringLiteral("ja"));

        // The same code again: no change signal, but the catalogue is
        // installed again and the settings saved.
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("JA")));
        // Both counters run across the two calls: the signal count stays at 1 because "JA" is
        // reduced to the current "ja", while the log count grows from 1 to 2.
        QCOMPARE(language.size(), 1);
        QCOMPARE(log.events(QStringLiteral("translation-load")).size(), 2);

        // A region suffix and capitals are dropped, so "EN-us" becomes "en".
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("EN-us")));
        QCOMPARE(store.language(), QStringLiteral("en"));
        // translate() leaves %1 in place, so the placeholder has to appear in the expected text
        // too.
        QCOMPARE(QCoreApplication::translate("QObject", "번역 파일을 찾지 못했습니다: %1"),
                 QStringLiteral("Translation file not found: %1"));
        // A language without support falls back to "ko", and the call still reports success.
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("de")));
        QCOMPARE(store.language(), QStringLiteral("ko"));
    }

    void catalogueBesideTheExecutableWins()
    {
        SettingsSandbox sandbox;
        // The name "x" only serves to get at the folder. It must exist first, since QFile::copy()
        // creates no directories.
        QDir().mkpath(QFileInfo(installDirCatalogue(QStringLiteral("x"))).path());
        QVERIFY(QFile::copy(QStringLiteral(":/i18n/pavocameramanager_en.qm"),
                            installDirCatalogue(QStringLiteral("pavocameramanager_en.qm"))));
        LocalSettingsStore store;
        LogCapture log;
        QVERIFY(store.installTranslation(QStringLiteral("en")));
        // value(0) gives an empty string if nothing was logged, so the check fails instead of
        // reading past the end of the list.
        QVERIFY(log.events(QStringLiteral("translation-load")).value(0).contains(QLatin1String(" source=install-dir ")));
    }

    void brokenCatalogueIsLoggedAndPassedOver()
    {
        SettingsSandbox sandbox;
        QDir().mkpath(QFileInfo(installDirCatalogue(QStringLiteral("x"))).path());
        QFile broken(installDirCatalogue(QStringLiteral("pavocameramanager_en.qm")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a catalogue");
        // Closing flushes the bytes to disk before the store looks for the file.
        broken.close();
        LocalSettingsStore store;
        LogCapture log;
        QVERIFY(store.installTranslation(QStringLiteral("en")));
        const QStringList lines = log.events(QStringLiteral("translation-load"));
        // One line per attempt, in search order: the broken file is tried and rejected first, then
        // the built-in catalogue is loaded, and the call as a whole succeeds.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).contains(QLatin1String("source=install-dir")) && lines.at(0).endsWith(QLatin1String("loaded=false")));
        QVERIFY(lines.at(1).contains(QLatin1String("source=qrc")) && lines.at(1).endsWith(QLatin1String("loaded=true")));
    }

    // With the built-in catalogues taken away, the search runs through every
    // folder it knows; catalogues under every name in the working folder and
    // in its likely subfolders are then found wherever in that order the
    // working folder would come.
    void catalogueInTheWorkingFolderIsNotUsed()
    {
        SettingsSandbox sandbox;
        QTemporaryDir workdir;
        for (const QString &sub : {QStringLiteral("."), QStringLiteral("translations"), QStringLiteral("i18n")}) {
            QVERIFY(QDir(workdir.path()).mkpath(sub));
            for (const QString &name : {QStringLiteral("pavocameramanager_en.qm"), QStringLiteral("en.qm")})
                QVERIFY(QFile::copy(QStringLiteral(":/i18n/pavocameramanager_en.qm"),
                                    QDir(workdir.filePath(sub)).filePath(name)));
        }
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workdir.path()));
        // Declared outside the block so that the result can be checked once the resources are
        // back.
        bool found = false;
        {
            // The block limits how long the resources are gone. Its end restores them even when a
            // failing check returns early from the test.
            BuiltInCataloguesRemoved removed;
            QVERIFY(!QFile::exists(QStringLiteral(":/i18n/pavocameramanager_en.qm")));
            LocalSettingsStore store;
            LogCapture log;
            found = store.installTranslation(QStringLiteral("en"));
            const QStringList lines = log.events(QStringLiteral("translation-load"));
            // The working directory is put back ahead of the checks below, because a failing
            // QCOMPARE or QVERIFY2 leaves the function at once.
            QDir::setCurrent(before);
            QCOMPARE(lines.size(), 1);
            // A search that finds nothing still writes exactly one line, with "none" as its
            // source.
            QVERIFY2(lines.first().contains(QLatin1String(" source=none ")), qPrintable(lines.first()));
        }
        QVERIFY(!found);
        // translate() returns the source text when no installed translator knows it, so equal text
        // here means that no catalogue is answering.
        QCOMPARE(QCoreApplication::translate("QObject", "설정을 저장하지 못했습니다."),
                 QStringLiteral("설정을 저장하지 못했습니다."));
    }

    void engineTextsAreRetranslated()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QQmlEngine engine;
        store.setQmlEngine(&engine);
        QQmlComponent component(&engine);
        // The component is built from this text and the URL only gives it a base address, so no
        // Probe.qml has to exist.
        component.setData("import QtQml\nQtObject { property string text: qsTranslate(\"QObject\", \"설정을 저장하지 못했습니다.\") }",
                          QUrl::fromLocalFile(sandbox.path() + QStringLiteral("/Probe.qml")));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The same object is kept throughout. Its text can only follow the language if the store
        // makes the engine evaluate the qsTranslate() binding again.
        QCOMPARE(object->property("text").toString(), QStringLiteral("설정을 저장하지 못했습니다."));
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("en")));
        QCOMPARE(object->property("text").toString(), QStringLiteral("Settings could not be saved."));
        QVERIFY(store.setLanguageAndRetranslate(QStringLiteral("ko")));
        QCOMPARE(object->property("text").toString(), QStringLiteral("설정을 저장하지 못했습니다."));
    }
};

PAVO_REGISTER_TEST(InterfaceLanguageTest);
#include "tst_interfacelanguage.moc"
