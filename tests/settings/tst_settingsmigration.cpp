/*
 * Runs settings of older versions through the migration and checks what survives, what is dropped
 * and what is written back. Most tests follow one path: install() places a fixture inside a
 * SettingsSandbox, load() reads and migrates it, and the checks compare the store with the INI
 * file and sometimes with settings.json. The fixture has to be in place before load(). Two rules
 * are tested by calling their functions directly: the refusal to merge a legacy store into one
 * with data, and the table for keeping a single wireless camera.
 */
#include "SettingsSandbox.h"
#include "TestRegistry.h"

#include "LocalSettingsStore.h"
#include "SettingsMigration.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace pavo::app;

namespace {

// A missing file aborts the whole run through qFatal(). A file that is not a JSON object gives an
// empty object instead, and install() then writes nothing.
QJsonObject fixture(const QString &name)
{
    // The macro has to expand to a string literal, since it is joined with "/" at compile time.
    QFile file(QStringLiteral(PAVO_SETTINGS_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Puts a fixture where the product finds it: the INI store, the legacy INI
// store or the settings.json mirror.
void install(const SettingsSandbox &sandbox, const QString &name)
{
    // A fixture may fill several stores at once. A section that is absent leaves its store
    // uncreated, which lets a fixture decide where load() will find data.
    const QJsonObject data = fixture(name);
    if (data.contains(QStringLiteral("ini")))
        sandbox.writeIni(data.value(QStringLiteral("ini")).toObject().toVariantMap());
    if (data.contains(QStringLiteral("legacyIni")))
        sandbox.writeIni(data.value(QStringLiteral("legacyIni")).toObject().toVariantMap(),
                         QStringLiteral("PAVO Camera Manager"));
    if (data.contains(QStringLiteral("json")))
        sandbox.writeJson(QJsonDocument(data.value(QStringLiteral("json")).toObject()).toJson());
}

// The order of the records is kept, and a record without an id gives an empty string, so the
// length of the result still matches the number of records.
QStringList idsOf(const QVariantList &records)
{
    QStringList ids;
    for (const QVariant &record : records)
        ids << record.toMap().value(QStringLiteral("registeredCameraId")).toString();
    return ids;
}

// Each call opens the store anew and hands ownership to the caller. Used as a temporary, it lives
// until the end of the statement.
std::unique_ptr<QSettings> currentIni()
{
    return LocalSettingsStore::openIniStore(LocalSettingsStore::kApplicationName);
}

} // namespace

class SettingsMigrationTest : public QObject
{
    Q_OBJECT
private slots:
    void version3KeepsTheOldestWirelessCamera()
    {
        SettingsSandbox sandbox;
        install(sandbox, QStringLiteral("ini-v3-two-wireless.json"));
        LocalSettingsStore store;
        store.load();
        // The later of the two wireless cameras is gone; the others keep their order.
        QCOMPARE(idsOf(store.registeredCameras()), (QStringList{"reg_wired001", "reg_old00001"}));
        // The log names the dropped camera by id and address, so its removal can be traced.
        QCOMPARE(store.migrationV6WirelessLog(),
                 QStringList{QStringLiteral("dropped extra wireless registration reg_new00001 (rtsp://cam-new.local/live)")});
        QVERIFY2(store.wiredImageSettingsForCamera(QStringLiteral("reg_wired001")).isEmpty(),
                 "version 3 had no wired image settings");
        QCOMPARE(store.language(), QStringLiteral("ja"));
        QCOMPARE(store.leftPanelCollapsed(), true);
        // The quality has to arrive in both slots, not just in the first.
        QCOMPARE(store.recordingEncodingQualityForSlot(1), QStringLiteral("high_performance"));
        QCOMPARE(store.recordingEncodingQualityForSlot(2), QStringLiteral("high_performance"));
        QCOMPARE(store.recordingOutputProfileForSlot(2), QStringLiteral("720p30"));

        // Rewritten in the current form, in both files.
        auto iniStore = currentIni();
        QSettings &ini = *iniStore;
        QCOMPARE(ini.value(QStringLiteral("settingsVersion")).toInt(), 11);
        // A key of the old form has to be removed, not merely left unused.
        QVERIFY(!ini.contains(QStringLiteral("ui/devicePanelExpanded")));
        QCOMPARE(ini.value(QStringLiteral("cameras/registered")).toList().size(), 2);
        QCOMPARE(ini.value(QStringLiteral("recording/slot/2/encodingQualityPreset")).toString(),
                 QStringLiteral("high_performance"));
        const QJsonObject json = sandbox.json();
        QCOMPARE(json.value(QStringLiteral("settingsVersion")).toInt(), 11);
        // The mirror also carries the migration log, with the one entry from above.
        QCOMPARE(json.value(QStringLiteral("migrationV6WirelessLog")).toArray().size(), 1);

        // A second start finds nothing left to migrate.
        LocalSettingsStore again;
        again.load();
        // The entry that the first run wrote to settings.json is not taken up again: the log only
        // tells of a migration made by this very load().
        QVERIFY(again.migrationV6WirelessLog().isEmpty());
        QCOMPARE(idsOf(again.registeredCameras()), idsOf(store.registeredCameras()));
    }

    void version5PromotesTheOldestValidEndpoint()
    {
        SettingsSandbox sandbox;
        install(sandbox, QStringLiteral("ini-v5-endpoints.json"));
        LocalSettingsStore store;
        store.load();
        // Three different outcomes in order: an invalid address is skipped, the oldest valid one
        // becomes a camera, and what remains is only counted. The double blank after "endpoint"
        // comes from the address being logged as it was stored, before trimming.
        QCOMPARE(store.migrationV6WirelessLog(),
                 (QStringList{QStringLiteral("ignored invalid wireless endpoint not a url"),
                              QStringLiteral("promoted wireless endpoint  rtsp://Cam-A.local/x/../live#frag  to registration"),
                              QStringLiteral("ignored 1 additional wireless endpoints")}));
        QCOMPARE(store.registeredCameras().size(), 2);
        // The promoted camera is appended, so it comes last, after the camera that was registered
        // already.
        const QVariantMap promoted = store.registeredCameras().last().toMap();
        // The id is newly generated, so only its form can be checked: the prefix and eight
        // lower-case hex digits.
        QVERIFY(QRegularExpression(QStringLiteral("^reg_[0-9a-f]{8}$"))
                    .match(promoted.value(QStringLiteral("registeredCameraId")).toString()).hasMatch());
        QCOMPARE(promoted.value(QStringLiteral("type")).toString(), QStringLiteral("wireless"));
        QCOMPARE(promoted.value(QStringLiteral("pavoCapable")).toBool(), true);
        QCOMPARE(promoted.value(QStringLiteral("displayName")).toString(), QStringLiteral("Lobby"));
        // The stored address is normalised: blanks around it are cut, the host "Cam-A.local" is
        // put in lower case, "/x/../live" is resolved to "/live" and the fragment "#frag" is
        // dropped.
        QCOMPARE(promoted.value(QStringLiteral("rtspUrl")).toString(), QStringLiteral("rtsp://cam-a.local/live"));
        // The key is built from the normalised address, so different spellings of one address give
        // the same key.
        QCOMPARE(promoted.value(QStringLiteral("stableKey")).toString(), QStringLiteral("wireless:rtsp://cam-a.local/live"));
        // The creation time comes from the endpoint, while the update time is set during promotion
        // and can only be checked for its UTC ending.
        QCOMPARE(promoted.value(QStringLiteral("createdAt")).toString(), QStringLiteral("2024-02-01T00:00:00Z"));
        QVERIFY(promoted.value(QStringLiteral("updatedAt")).toString().endsWith(QLatin1Char('Z')));
        QCOMPARE(promoted.value(QStringLiteral("nameUserEdited")).toBool(), false);
        // The field must be absent altogether, not present with an empty value.
        QVERIFY(!promoted.contains(QStringLiteral("serialNumber")));
        // With the list of endpoints removed, a later start has nothing left to promote.
        QVERIFY(!currentIni()->contains(QStringLiteral("cameras/wirelessEndpoints")));
    }

    void version5WithAWirelessCameraIgnoresEndpoints()
    {
        SettingsSandbox sandbox;
        install(sandbox, QStringLiteral("json-v5-one-wireless.json"));
        LocalSettingsStore store;
        store.load();
        QCOMPARE(store.statusMessage(), QString());
        QCOMPARE(store.language(), QStringLiteral("en"));
        QCOMPARE(idsOf(store.registeredCameras()), QStringList{QStringLiteral("reg_wl000001")});
        // A wireless camera is registered already, so no endpoint is promoted and each gets a line
        // of its own, unlike the summary count written when one of them is chosen.
        QCOMPARE(store.migrationV6WirelessLog(),
                 (QStringList{QStringLiteral("ignored wireless endpoint rtsp://one.local/live (single wireless policy)"),
                              QStringLiteral("ignored wireless endpoint rtsp://two.local/live (single wireless policy)")}));
        QCOMPARE(store.leftPanelCollapsed(), true);
        QCOMPARE(store.recordingEncodingQualityForSlot(1), QStringLiteral("lossless"));
        QVERIFY(store.wiredImageSettingsForCamera(QStringLiteral("reg_wl000001")).isEmpty());
        // The INI store also has to end up at the current version.
        QCOMPARE(currentIni()->value(QStringLiteral("settingsVersion")).toInt(), 11);
        QVERIFY(!sandbox.json().contains(QStringLiteral("wirelessEndpoints")));
    }

    void wiredImageSettingsNeedVersion10()
    {
        {
            // Each block has a sandbox of its own. Its constructor redirects the settings folders
            // again, so the second case does not see what the first one saved.
            SettingsSandbox sandbox;
            install(sandbox, QStringLiteral("ini-v9-wired-image.json"));
            LocalSettingsStore store;
            store.load();
            // Up to version 9 stored wired image settings are discarded, whatever they hold.
            QVERIFY(store.wiredImageSettingsForCamera(QStringLiteral("reg_wired001")).isEmpty());
            // This holds for an empty map as well as for a missing key, since value() then gives
            // an invalid variant that converts to an empty map.
            QCOMPARE(currentIni()->value(QStringLiteral("cameras/wiredImageSettings")).toMap(), QVariantMap());
            QVERIFY2(store.registeredCameras().isEmpty(), "endpoints are only promoted up to version 5");
        }
        {
            SettingsSandbox sandbox;
            install(sandbox, QStringLiteral("ini-v10.json"));
            LocalSettingsStore store;
            store.load();
            // From version 10 on the same kind of entry is taken over.
            QCOMPARE(store.wiredImageSettingsForCamera(QStringLiteral("reg_wired001")).value(QStringLiteral("mirror")).toBool(), true);
            QCOMPARE(store.recordingOutputProfileForSlot(1), QStringLiteral("540p30"));
            QCOMPARE(store.recordingOutputProfileForSlot(2), QStringLiteral("1080p15"));
            QCOMPARE(currentIni()->value(QStringLiteral("settingsVersion")).toInt(), 11);
        }
    }

    void unversionedStoreWithKeysIsTheOldest()
    {
        SettingsSandbox sandbox;
        install(sandbox, QStringLiteral("ini-v0-keys.json"));
        LocalSettingsStore store;
        store.load();
        QCOMPARE(store.language(), QStringLiteral("en"));
        // Without a version number the store is handled like the oldest one, so both old rules
        // apply: wired image settings are dropped and an endpoint becomes a camera.
        QVERIFY(store.wiredImageSettingsForCamera(QStringLiteral("reg_wired001")).isEmpty());
        QCOMPARE(store.registeredCameras().size(), 1);
        QCOMPARE(store.registeredCameras().first().toMap().value(QStringLiteral("displayName")).toString(), QStringLiteral("Only"));
        // An endpoint without a creation time: both times are the moment of promotion.
        const QVariantMap promoted = store.registeredCameras().first().toMap();
        QCOMPARE(promoted.value(QStringLiteral("createdAt")), promoted.value(QStringLiteral("updatedAt")));
    }

    void legacyStoreMovesIntoAnEmptyStore()
    {
        SettingsSandbox sandbox;
        install(sandbox, QStringLiteral("legacy-store.json"));
        // The path is taken before load(), because the migration deletes this file.
        const QString legacyFile = (*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("PAVO Camera Manager"))).fileName();
        // Without this check, the later one for a missing file would also pass if the fixture had
        // never been written.
        QVERIFY(QFile::exists(legacyFile));
        LocalSettingsStore store;
        store.load();
        QCOMPARE(store.language(), QStringLiteral("ja"));
        QCOMPARE(store.registeredCameras().size(), 1); // its version 5 endpoint was promoted
        QVERIFY(!QFile::exists(legacyFile));
        QCOMPARE(currentIni()->value(QStringLiteral("settingsVersion")).toInt(), 11);
    }

    void legacyStoreIsNeverMergedIntoACurrentOne()
    {
        SettingsSandbox sandbox;
        // The current store has to hold data before the merge is tried, since only an empty one
        // may take over the legacy keys.
        sandbox.writeIni({{"settingsVersion", 11}, {"ui/language", "en"}});
        install(sandbox, QStringLiteral("legacy-store.json"));
        const QString legacyFile = (*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("PAVO Camera Manager"))).fileName();
        auto legacy = LocalSettingsStore::openIniStore(QStringLiteral("PAVO Camera Manager"));
        auto currentStore = LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QSettings &current = *currentStore;
        // The function is called directly to see its result: false means that nothing was copied.
        QVERIFY2(!absorbLegacySettingsStore(current, *legacy), "nothing is copied over existing data");
        // The legacy file is removed even though its contents were not taken over.
        QVERIFY(!QFile::exists(legacyFile));
        QCOMPARE(current.value(QStringLiteral("ui/language")).toString(), QStringLiteral("en"));
        // This key is not among those written to the current store above, so its presence would
        // mean that legacy keys had slipped in beside the existing ones.
        QVERIFY(!current.contains(QStringLiteral("cameras/wirelessEndpoints")));
    }

    void singleWirelessPolicyTable_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QVariantList>("records");
        QTest::addColumn<QStringList>("kept");
        // An empty time leaves the field out of the record altogether, which is how the "no time"
        // row gets its input.
        const auto wireless = [](const char *id, const char *createdAt) {
            QVariantMap record{{"registeredCameraId", id}, {"type", "wireless"}, {"rtspUrl", "rtsp://x/live"}};
            if (*createdAt)
                record.insert(QStringLiteral("createdAt"), createdAt);
            return QVariant(record);
        };
        // Version 6 is the first one left alone; the rows with lower versions show the policy at
        // work.
        QTest::newRow("version 6 keeps both") << 6 << QVariantList{wireless("a", "2025-02"), wireless("b", "2025-01")}
                                              << QStringList{"a", "b"};
        // With equal times the position decides, and the record that comes first stays.
        QTest::newRow("same time keeps the first") << 5 << QVariantList{wireless("a", "2025-01"), wireless("b", "2025-01")}
                                                   << QStringList{"a"};
        // A missing time counts as older than any other, so "b" stays although it comes second.
        QTest::newRow("no time wins") << 4 << QVariantList{wireless("a", "2025-01"), wireless("b", "")}
                                      << QStringList{"b"};
        // "c" from March and "b" from February are removed, and "a" from January remains although
        // it stands in the middle.
        QTest::newRow("newest removed first") << 2
            << QVariantList{wireless("c", "2025-03"), wireless("a", "2025-01"), wireless("b", "2025-02")}
            << QStringList{"a"};
        // "Wireless" with a capital does not count as a wireless camera. That leaves only one,
        // "a", and nothing has to be removed.
        QTest::newRow("type compared exactly") << 5
            << QVariantList{QVariantMap{{"registeredCameraId", "w"}, {"type", "Wireless"}}, wireless("a", "2025-01")}
            << QStringList{"w", "a"};
    }

    void singleWirelessPolicyTable()
    {
        QFETCH(int, version);
        QFETCH(QVariantList, records);
        QFETCH(QStringList, kept);
        QStringList log;
        // The records are changed in place. The log is passed because the function needs one, but
        // this table only compares which ids remain and in what order.
        applySingleWirelessPolicy(version, records, {}, log);
        QCOMPARE(idsOf(records), kept);
    }
};

PAVO_REGISTER_TEST(SettingsMigrationTest);
#include "tst_settingsmigration.moc"
