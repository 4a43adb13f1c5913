/*
 * Checks how recording profiles, quality presets and folders are normalised, stored for two slots
 * and for single cameras, and announced by signals. The tests of the setters attach a SignalOrder
 * to the store and compare the complete list of names, so an extra, missing or reordered signal
 * fails them. The last two tests write an INI fixture first and call load() afterwards, then look
 * at both the store and the INI file to see that derived values were saved as well.
 */
#include "SettingsSandbox.h"
#include "TestRegistry.h"

#include "LocalSettingsStore.h"
#include "RecordingOutputProfile.h"

#include <QSignalSpy>

using namespace pavo::app;

namespace {

// The order in which the store's recording signals arrive.
class SignalOrder : public QObject
{
public:
    // The recorder is the context object of the connections, so they end with it and a store that
    // outlives it does not call into a dead object.
    explicit SignalOrder(LocalSettingsStore *store)
    {
        connect(store, &LocalSettingsStore::recordingOutputProfileChanged, this, [this] { names << "profile"; });
        connect(store, &LocalSettingsStore::recordingQualityPresetChanged, this, [this] { names << "quality"; });
        connect(store, &LocalSettingsStore::recordingSlotPrefsChanged, this, [this] { names << "slotPrefs"; });
        connect(store, &LocalSettingsStore::recordingSlotBasePathsChanged, this, [this] { names << "slotPaths"; });
    }
    QStringList names;
};

} // namespace

class RecordingPreferencesTest : public QObject
{
    Q_OBJECT
private slots:
    void profileAndPresetIds_data()
    {
        // One input goes through both normalisers. A profile name is therefore an unknown preset
        // and gives "standard", and a preset name is an unknown profile and gives "1080p30".
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("preset");
        // Blanks and capitals are ignored, and "source", "native" and "auto" are three spellings
        // of "original".
        QTest::newRow("source") << " Source " << "original" << "standard";
        QTest::newRow("native") << "native" << "original" << "standard";
        QTest::newRow("auto") << "AUTO" << "original" << "standard";
        QTest::newRow("table id") << "480P30" << "480p30" << "standard";
        // An unknown or empty id is no error: both normalisers answer with their default.
        QTest::newRow("unknown") << "4k60" << "1080p30" << "standard";
        QTest::newRow("empty") << "" << "1080p30" << "standard";
        QTest::newRow("lossless") << " Lossless " << "1080p30" << "lossless";
        QTest::newRow("high performance") << "high_performance" << "1080p30" << "high_performance";
    }

    void profileAndPresetIds()
    {
        QFETCH(QString, input);
        QFETCH(QString, profile);
        QFETCH(QString, preset);
        QCOMPARE(normalizeOutputProfileId(input), profile);
        QCOMPARE(normalizeQualityPreset(input), preset);
        // 480 lines at 16:9 would be 853.3 pixels wide; the table holds the even number 854.
        QCOMPARE(findRecordingOutputProfile(QStringLiteral("480p30")).width, 854);
        QCOMPARE(defaultRecordingOutputProfile().id, QStringLiteral("1080p30"));
        // The number of profiles is pinned, so adding or removing one means changing this test
        // too.
        QCOMPARE(recordingOutputProfileTable().size(), 8);
    }

    void nothingStoredGivesTheDefaults()
    {
        SettingsSandbox sandbox;
        // load() is deliberately absent here: a store that has just been constructed must already
        // answer with the defaults.
        LocalSettingsStore store;
        QCOMPARE(store.recordingOutputProfileForSlot(1), QStringLiteral("1080p30"));
        QCOMPARE(store.recordingEncodingQualityForSlot(2), QStringLiteral("standard"));
        QCOMPARE(store.recordingSlotBasePath(1), QString());
        QVERIFY(!store.hasRecordingOutputProfileForCamera(QStringLiteral("reg_a")));
        QVERIFY(!store.hasRecordingEncodingQualityForCamera(QString()));
        // Slots are numbered 1 and 2, so 0 and 3 are the nearest values outside. Getters answer
        // with defaults for them, and setters change nothing and stay silent.
        for (int invalid : {0, 3}) {
            QCOMPARE(store.recordingOutputProfileForSlot(invalid), QStringLiteral("1080p30"));
            QCOMPARE(store.recordingEncodingQualityForSlot(invalid), QStringLiteral("standard"));
            SignalOrder order(&store);
            store.setRecordingOutputProfileForSlot(invalid, QStringLiteral("720p30"));
            store.setRecordingSlotBasePath(invalid, QStringLiteral("/x"));
            QVERIFY(order.names.isEmpty());
        }
    }

    void slotChangesAnnounceTheSelectedSlotOnly()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        SignalOrder order(&store);
        // Slot 2 is not the selected one, so only the general slot signal is sent and the profile
        // of the selected slot remains "1080p30".
        store.setRecordingOutputProfileForSlot(2, QStringLiteral("Source"));
        QCOMPARE(store.recordingOutputProfileForSlot(2), QStringLiteral("original"));
        QCOMPARE(order.names, QStringList{QStringLiteral("slotPrefs")});
        QCOMPARE(store.recordingOutputProfile(), QStringLiteral("1080p30"));

        order.names.clear();
        store.setSelectedSlotId(QStringLiteral("slot-2"));
        store.setRecordingQualityPreset(QStringLiteral("LOSSLESS"));
        QCOMPARE(store.recordingEncodingQualityForSlot(2), QStringLiteral("lossless"));
        // The list covers both calls. Selecting slot 2 changes the current profile from "1080p30"
        // to "original", while the quality is "standard" in both slots until the preset is set.
        QCOMPARE(order.names, (QStringList{"profile", "quality", "slotPrefs"}));
    }

    void slotFolders()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        SignalOrder order(&store);
        // A path of blanks counts as empty, which is what the slot holds already, so there is no
        // change to announce.
        store.setRecordingSlotBasePath(1, QStringLiteral("  "));
        QVERIFY(order.names.isEmpty());
        store.setRecordingSlotBasePath(1, QStringLiteral(" /rec/one "));
        QCOMPARE(store.recordingSlotBasePath(1), QStringLiteral("/rec/one"));
        store.clearRecordingSlotBasePath(1);
        QCOMPARE(store.recordingSlotBasePath(1), QString());
        // One signal for setting the folder and one for clearing it; the blank path at the start
        // added none.
        QCOMPARE(order.names, (QStringList{"slotPaths", "slotPaths"}));
    }

    void cameraPreferences()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        SignalOrder order(&store);
        // The id is trimmed before use. "standard" equals the default, yet storing it explicitly
        // is a change: the camera now has an entry of its own and signals are sent.
        store.setRecordingEncodingQualityForCamera(QStringLiteral("  reg_a "), QStringLiteral("standard"));
        QVERIFY(store.hasRecordingEncodingQualityForCamera(QStringLiteral("reg_a")));
        QCOMPARE(order.names, (QStringList{"slotPrefs", "quality"}));
        // Repeating the stored value is no change, so the count stays at 2.
        store.setRecordingEncodingQualityForCamera(QStringLiteral("reg_a"), QStringLiteral("standard"));
        QCOMPARE(order.names.size(), 2);
        store.setRecordingOutputProfileForCamera(QStringLiteral("reg_a"), QStringLiteral("720p30"));
        QCOMPARE(store.recordingOutputProfileForCamera(QStringLiteral("reg_a")), QStringLiteral("720p30"));
        // mid(2) skips the two names from the quality change. For a camera "slotPrefs" comes
        // first, the reverse of the order when the selected slot changes.
        QCOMPARE(order.names.mid(2), (QStringList{"slotPrefs", "profile"}));
        // A blank camera id is ignored, so the count stays at 4.
        store.setRecordingOutputProfileForCamera(QStringLiteral("  "), QStringLiteral("720p30"));
        QCOMPARE(order.names.size(), 4);
    }

    void olderGlobalPreferencesReachBothSlots()
    {
        SettingsSandbox sandbox;
        // Only the global keys are present, without any slot keys. The version is already 11, so
        // filling the slots must not depend on finding an older version number.
        sandbox.writeIni({{"settingsVersion", 11}, {"recording/outputProfile", "720p30"},
                          {"recording/encodingQualityPreset", "high_performance"}});
        LocalSettingsStore store;
        store.load();
        for (int slot : {1, 2}) {
            QCOMPARE(store.recordingOutputProfileForSlot(slot), QStringLiteral("720p30"));
            QCOMPARE(store.recordingEncodingQualityForSlot(slot), QStringLiteral("high_performance"));
        }
        // load() has to write the derived slot values back too, so the file is checked besides the
        // store.
        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QSettings &ini = *iniStore;
        QCOMPARE(ini.value(QStringLiteral("recording/slot/2/outputProfile")).toString(), QStringLiteral("720p30"));
    }

    void camerasInSlotsGetTheirSlotsPreferences()
    {
        SettingsSandbox sandbox;
        // Slot 1 is empty and slot 2 holds reg_b, which has no preferences of its own. The camera
        // map adds an id with blanks around it and a camera with an empty profile.
        sandbox.writeIni({{"settingsVersion", 11},
                          {"layout/slots", QVariantList{makeSlotAssignment("slot-1", ""), makeSlotAssignment("slot-2", "reg_b")}},
                          {"recording/slot/1/outputProfile", "1080p30"}, {"recording/slot/1/encodingQualityPreset", "standard"},
                          {"recording/slot/2/outputProfile", "360p30"}, {"recording/slot/2/encodingQualityPreset", "lossless"},
                          {"recording/cameraOutputProfiles", QVariantMap{{" reg_c ", "540p30"}, {"reg_d", ""}}}});
        LocalSettingsStore store;
        store.load();
        // reg_b takes over "360p30" and "lossless" from slot 2, not the values of slot 1.
        QCOMPARE(store.recordingOutputProfileForCamera(QStringLiteral("reg_b")), QStringLiteral("360p30"));
        QCOMPARE(store.recordingEncodingQualityForCamera(QStringLiteral("reg_b")), QStringLiteral("lossless"));
        // reg_c sits in no slot and keeps its own profile, found under the trimmed id.
        QCOMPARE(store.recordingOutputProfileForCamera(QStringLiteral("reg_c")), QStringLiteral("540p30"));
        // An empty profile counts as no entry, so reg_d is treated as a camera without a
        // preference.
        QVERIFY(!store.hasRecordingOutputProfileForCamera(QStringLiteral("reg_d")));
        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QSettings &ini = *iniStore;
        // The profile inherited by reg_b is saved under the camera itself, next to the entries
        // that were already in the map.
        QCOMPARE(ini.value(QStringLiteral("recording/cameraOutputProfiles")).toMap().value(QStringLiteral("reg_b")).toString(),
                 QStringLiteral("360p30"));
    }
};

PAVO_REGISTER_TEST(RecordingPreferencesTest);
#include "tst_recordingpreferences.moc"
