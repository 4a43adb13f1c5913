/*
 * Checks the behaviour of LocalSettingsStore in memory, without calling load(): its defaults, how
 * input is normalised, which setters emit a signal and how selection, slot preferences and camera
 * maps affect one another. Until load() or save() has been called the setters change values and
 * emit but write no file, so one test calls save() explicitly to cross that line. Tests that
 * create a store still set up a sandbox first. The normaliser functions are called directly and
 * need neither.
 */
#include "SettingsSandbox.h"
#include "TestRegistry.h"

#include "LocalSettingsStore.h"

#include <QSignalSpy>

using namespace pavo::app;

class SettingsStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void freshStoreHoldsTheDefaults()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QCOMPARE(store.language(), QStringLiteral("ko"));
        QCOMPARE(store.layoutMode(), QStringLiteral("single"));
        // The single layout has exactly one slot, and an unassigned slot holds an empty camera id.
        QCOMPARE(store.layoutSlots(), (QVariantList{makeSlotAssignment(QStringLiteral("slot-1"), QString())}));
        // Comparing variants shows that the member exists and is a string. A missing key would
        // give an invalid variant and fail.
        QCOMPARE(store.layoutSlots().first().toMap().value(QStringLiteral("registeredCameraId")),
                 QVariant(QString(QLatin1String(""))));
        QCOMPARE(store.selectedSlotId(), QStringLiteral("slot-1"));
        QCOMPARE(store.recordingQualityPreset(), QStringLiteral("standard"));
        QCOMPARE(store.recordingOutputProfile(), QStringLiteral("1080p30"));
        QCOMPARE(store.lastRegisterConnectionType(), QStringLiteral("wired"));
        QCOMPARE(store.lastRegisterCameraModel(), QStringLiteral("KRT310"));
        QCOMPARE(store.leftPanelCollapsed(), false);
        QCOMPARE(store.settingsVersion(), 11);
        QCOMPARE(store.availableLanguages(), (QStringList{"ko", "en", "ja"}));
    }

    void normalisers_data()
    {
        // The first column chooses the function under test. A kind that the test does not list
        // ends up in its final branch, the one for RTSP addresses, so a new kind needs a branch as
        // well.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // Spaces, case and region are ignored, so "  EN_us " gives "en". "japanese" is accepted as
        // "ja", while the unsupported "de" falls back to "ko".
        QTest::newRow("language en region") << "language" << "  EN_us " << "en";
        QTest::newRow("language ja") << "language" << "japanese" << "ja";
        QTest::newRow("language other") << "language" << "de" << "ko";
        // Names for larger or other grids still map to "dual", the layout with two slots. An
        // unknown name gives "single".
        QTest::newRow("layout quad") << "layout" << "Quad" << "dual";
        QTest::newRow("layout 2x2") << "layout" << "2x2" << "dual";
        QTest::newRow("layout 1x2") << "layout" << " 1x2 " << "dual";
        QTest::newRow("layout other") << "layout" << "triple" << "single";
        QTest::newRow("connection") << "connection" << " Wireless " << "wireless";
        QTest::newRow("connection other") << "connection" << "wifi" << "wired";
        // The short name "zq4" is completed to "ZQ4+", whereas "krt510" only changes its case. An
        // empty model becomes the default.
        QTest::newRow("model zq4") << "model" << "zq4" << "ZQ4+";
        QTest::newRow("model krt510") << "model" << "krt510" << "KRT510";
        QTest::newRow("model empty") << "model" << "" << "KRT310";
        // The address is trimmed, scheme and host are put in lower case, "/a/../live" collapses to
        // "/live" and the fragment "#x" is dropped. The port is kept as given. Input that is no
        // RTSP address with a host gives an empty text.
        QTest::newRow("rtsp normalised") << "rtsp" << " RTSP://Cam.Local:554/a/../live#x " << "rtsp://cam.local:554/live";
        QTest::newRow("rtsp other scheme") << "rtsp" << "http://cam/live" << "";
        QTest::newRow("rtsp no host") << "rtsp" << "rtsp:///live" << "";
        QTest::newRow("rtsp garbage") << "rtsp" << "::not a url::" << "";
    }

    void normalisers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, output);
        if (kind == QLatin1String("language"))
            QCOMPARE(normalizeLanguage(input), output);
        else if (kind == QLatin1String("layout"))
            QCOMPARE(normalizeLayoutMode(input), output);
        else if (kind == QLatin1String("connection"))
            QCOMPARE(normalizeConnectionType(input), output);
        else if (kind == QLatin1String("model"))
            QCOMPARE(normalizeRegisterCameraModel(input), output);
        else
            QCOMPARE(normalizeEndpointRtspUrl(input), output);
    }

    void writersEmitOnlyOnChange()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QSignalSpy language(&store, &LocalSettingsStore::languageChanged);
        // The input is normalised before it is compared with the current value. This call changes
        // "ko" to "en", the next one finds "en" already set, and so there is one signal in total.
        store.setLanguage(QStringLiteral("  EN-gb "));
        QCOMPARE(store.language(), QStringLiteral("en"));
        store.setLanguage(QStringLiteral("en"));
        QCOMPARE(language.size(), 1);

        QSignalSpy prefs(&store, &LocalSettingsStore::lastRegisterPrefsChanged);
        // Without the trailing space this is the default model, so nothing changes and nothing is
        // emitted.
        store.setLastRegisterCameraModel(QStringLiteral("KRT310 "));
        QCOMPARE(prefs.size(), 0);
        store.setLastRegisterCameraModel(QStringLiteral("zq4"));
        QCOMPARE(store.lastRegisterCameraModel(), QStringLiteral("ZQ4+"));
        // Type and model both change here but share one signal, which takes the count from 1 to 2.
        store.setLastRegisterPrefs(QStringLiteral("Wireless"), QStringLiteral("krt510"));
        QCOMPARE(store.lastRegisterConnectionType(), QStringLiteral("wireless"));
        QCOMPARE(store.lastRegisterCameraModel(), QStringLiteral("KRT510"));
        QCOMPARE(prefs.size(), 2);
        store.setLastRegisterPrefs(QStringLiteral("wireless"), QStringLiteral("KRT510"));
        QCOMPARE(prefs.size(), 2);

        QSignalSpy layout(&store, &LocalSettingsStore::layoutChanged);
        // Going from "single" to "dual" also extends the slot list from one entry to two. "2"
        // below is another name for the same mode and must not emit again.
        store.setLayoutMode(QStringLiteral("Quad"));
        QCOMPARE(store.layoutMode(), QStringLiteral("dual"));
        QCOMPARE(store.layoutSlots().size(), 2);
        store.setLayoutMode(QStringLiteral("2"));
        QCOMPARE(layout.size(), 1);
    }

    void nothingIsWrittenBeforeLoad()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QSignalSpy collapsed(&store, &LocalSettingsStore::leftPanelCollapsedChanged);
        // The setter takes effect and emits, but the store has not been loaded. Writing now could
        // replace stored settings with defaults.
        store.setLeftPanelCollapsed(true);
        QCOMPARE(collapsed.size(), 1);
        QVERIFY(!QFile::exists(sandbox.iniPath()));
        QVERIFY(!QFile::exists(sandbox.jsonPath()));

        store.save(); // from here on every writer saves
        store.setLeftPanelCollapsed(false);
        QCOMPARE((*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager")))
                     .value(QStringLiteral("ui/leftPanelCollapsed")).toBool(), false);
        // The default of true makes a missing member fail the check, since the expected value is
        // false.
        QCOMPARE(sandbox.json().value(QStringLiteral("leftPanelCollapsed")).toBool(true), false);
    }

    void perCameraMaps()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        // The empty resolution becomes "source", while the frame rate and the unknown member
        // "extra" are kept unchanged.
        store.setPreviewOutputForCamera(QStringLiteral("reg_1"),
                                        {{"resolutionPreset", ""}, {"fpsPreset", "30"}, {"extra", 7}});
        QCOMPARE(store.previewOutputForCamera(QStringLiteral("reg_1")),
                 (QVariantMap{{"resolutionPreset", "source"}, {"fpsPreset", "30"}, {"extra", 7}}));
        // An entry without a camera id is ignored, so nothing can be read back under the empty id.
        store.setPreviewOutputForCamera(QString(), {{"fpsPreset", "30"}});
        QVERIFY(store.previewOutputForCamera(QString()).isEmpty());

        store.setFormatForCamera(QStringLiteral("reg_1"), {{"width", 1920}});
        QCOMPARE(store.formatForCamera(QStringLiteral("reg_1")).value(QStringLiteral("width")).toInt(), 1920);
        QVERIFY(store.formatForCamera(QStringLiteral(" reg_1")).isEmpty()); // ids are used exactly
        store.removeFormatForCamera(QStringLiteral("reg_1"));
        QVERIFY(store.formatForCamera(QStringLiteral("reg_1")).isEmpty());

        store.setWiredImageSettingsForCamera(QStringLiteral("reg_2"), {{"flip", true}});
        QCOMPARE(store.wiredImageSettingsForCamera(QStringLiteral("reg_2")).value(QStringLiteral("flip")).toBool(), true);
        // This drops the image settings without being given an id, unlike the removal of a format
        // above, which names its camera.
        store.clearWiredImageSettings();
        QVERIFY(store.wiredImageSettingsForCamera(QStringLiteral("reg_2")).isEmpty());
    }

    void pendingWifiRejoin()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QSignalSpy changed(&store, &LocalSettingsStore::pendingWifiRejoinChanged);
        // A network name made only of spaces counts as missing: the call stores nothing and emits
        // nothing.
        store.setPendingWifiRejoin(QStringLiteral("reg_1"), QStringLiteral("   "));
        QCOMPARE(changed.size(), 0);
        QVERIFY(!store.hasPendingWifiRejoin());

        // Both texts are trimmed before they are stored, so later comparisons by id work on
        // "reg_1".
        store.setPendingWifiRejoin(QStringLiteral(" reg_1 "), QStringLiteral(" TARK_NEW "));
        QCOMPARE(changed.size(), 1);
        QVERIFY(store.hasPendingWifiRejoin());
        const QVariantMap rejoin = store.pendingWifiRejoin();
        QCOMPARE(rejoin.value(QStringLiteral("registeredCameraId")).toString(), QStringLiteral("reg_1"));
        QCOMPARE(rejoin.value(QStringLiteral("targetSsid")).toString(), QStringLiteral("TARK_NEW"));
        // The time must parse as an ISO date, and the final Z checked next marks it as UTC, so it
        // does not depend on the local time zone.
        QVERIFY(QDateTime::fromString(rejoin.value(QStringLiteral("createdAt")).toString(), Qt::ISODate).isValid());
        QVERIFY(rejoin.value(QStringLiteral("createdAt")).toString().endsWith(QLatin1Char('Z')));

        // Clearing for another camera leaves the entry alone. The padded id in the next call is
        // trimmed and matches, so the two signals are the one for setting and the one for
        // clearing.
        store.clearPendingWifiRejoinForCamera(QStringLiteral("reg_2"));
        QVERIFY(store.hasPendingWifiRejoin());
        store.clearPendingWifiRejoinForCamera(QStringLiteral("  reg_1  "));
        QVERIFY(!store.hasPendingWifiRejoin());
        QCOMPARE(changed.size(), 2);
    }

    void selectionFollowsTheSlotPreferences()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QSignalSpy selection(&store, &LocalSettingsStore::selectionChanged);
        QSignalSpy profile(&store, &LocalSettingsStore::recordingOutputProfileChanged);
        store.setSelectedSlotId(QStringLiteral("slot-2"));
        QCOMPARE(selection.size(), 1);
        QCOMPARE(profile.size(), 0); // both assignments have the same effective profile

        // Slot 1 is not selected at this point, so its new profile does not alter the one in
        // effect and no signal is sent.
        store.setRecordingOutputProfileForSlot(1, QStringLiteral("720p30"));
        QCOMPARE(profile.size(), 0);
        // Selecting slot-1 changes the profile in effect from "1080p30" to "720p30", so the
        // selection alone causes the signal.
        store.setSelectedSlotId(QStringLiteral("slot-1"));
        QCOMPARE(profile.size(), 1);
        QCOMPARE(store.recordingOutputProfile(), QStringLiteral("720p30"));
    }

    void selectedSlotIndex_data()
    {
        QTest::addColumn<QString>("slotId");
        QTest::addColumn<int>("index");
        // The index must be 1 or 2. A number out of range such as 9, a text without a number and
        // an empty id all give 1, so callers get a usable slot number.
        QTest::newRow("slot-2") << "slot-2" << 2;
        QTest::newRow("slot-9") << "slot-9" << 1;
        QTest::newRow("no number") << "slot-x" << 1;
        QTest::newRow("empty") << "" << 1;
    }

    void selectedSlotIndex()
    {
        QFETCH(QString, slotId);
        QFETCH(int, index);
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        store.setSelectedSlotId(slotId);
        QCOMPARE(store.selectedSlotIndex(), index);
    }
};

PAVO_REGISTER_TEST(SettingsStoreTest);
#include "tst_settingsstore.moc"
