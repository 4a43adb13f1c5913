/*
 * Exercises how LocalSettingsStore keeps its settings in two files, an INI store and a JSON mirror
 * of it. A test sets up a sandbox, seeds the files where it needs to, loads a store, drives it
 * through its setters and then compares getters, signals and the files themselves. The INI store
 * takes precedence on load and the mirror is read when the INI file is gone. After a load, setters
 * write to disk at once, so many tests call one just to force a save. The sandbox is declared
 * before the stores, so it is destroyed after them.
 */
#include "LogCapture.h"
#include "SettingsSandbox.h"
#include "TestRegistry.h"

#include "LocalSettingsStore.h"

#include <QJsonArray>
#include <QMetaProperty>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace pavo::app;

namespace {

// The record leaves out physicalUnitId and uses a fixed creation time, so two records with the
// same id are equal. wiredRecord("reg_a") gets the display name "Cam reg_a".
QVariantMap wiredRecord(const QString &id)
{
    return {{"registeredCameraId", id}, {"type", "wired"}, {"displayName", "Cam " + id},
            {"createdAt", "2025-01-01T00:00:00Z"}};
}

QStringList sortedKeys(const QStringList &keys)
{
    // The order in which a store lists its keys is no part of these tests, so both sides of a
    // comparison are sorted. Duplicates stay in the copy and would still make the lists differ.
    QStringList out = keys;
    out.sort();
    return out;
}

// A file where a settings folder should be: nothing can be written below it.
bool replaceFolderWithFile(const QString &folder)
{
    // The result is not checked here: if the folder survives, opening a file of the same name
    // fails and the function returns false, which the callers verify.
    QDir(folder).removeRecursively();
    // Opening for writing creates an empty file, and the destructor closes it on return. The file
    // stays on disk, and callers must remove it before the folder can exist again.
    QFile blocker(folder);
    return blocker.open(QIODevice::WriteOnly);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table first, and the
// slot with the same name without that ending then runs once for each row, reading its columns
// with QFETCH by name and type. Each run builds its own sandbox, so tests do not rely on one
// another's files.
class SettingsPersistenceTest : public QObject
{
    Q_OBJECT
private slots:
    void firstStartWritesBothFiles()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        // The spy is attached before load(), because a message set while loading would otherwise
        // go unseen. Missing files are an ordinary first start and must not produce one.
        QSignalSpy status(&store, &LocalSettingsStore::statusChanged);
        store.load();
        QVERIFY(store.isLoaded());
        QCOMPARE(status.size(), 0);
        // The handle returned by openIniStore is a temporary that lives until the end of the full
        // expression, long enough for the value to be read and converted.
        QCOMPARE((*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager")))
                     .value(QStringLiteral("settingsVersion")).toInt(), 11);
        QCOMPARE(sandbox.json().value(QStringLiteral("settingsVersion")).toInt(), 11);
    }

    // Either file may hold the camera Wi-Fi password: only the user reads
    // them, also where an older version left them readable by all.
    void bothFilesAreTheUsersOnly_data()
    {
        QTest::addColumn<bool>("olderFiles");
        QTest::newRow("first start") << false;
        QTest::newRow("files an older version wrote") << true;
    }
    void bothFilesAreTheUsersOnly()
    {
        QFETCH(bool, olderFiles);
        SettingsSandbox sandbox;
        if (olderFiles) {
            // Both files already carry version 11 here, so the row is about the permissions of
            // existing files and not about upgrading their content.
            sandbox.writeIni({{"settingsVersion", 11}, {"wifi/defaultPassword", "55667788"}});
            sandbox.writeJson(QByteArrayLiteral("{\"settingsVersion\": 11}"));
            // 0644 lets everybody read, which is the state the save has to tighten. encodeName
            // turns the path into the byte form that the C call expects.
            for (const QString &path : {sandbox.iniPath(), sandbox.jsonPath()})
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        LocalSettingsStore store;
        store.load();
        // A load with nothing to normalise may leave the files as they are, so a setter forces a
        // save before the permissions are read.
        store.setLanguage(QStringLiteral("ja"));
        for (const QString &path : {sandbox.iniPath(), sandbox.jsonPath()}) {
            // The struct keyword is needed because stat also names the function called on the next
            // line.
            struct stat info {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
            // The mask drops the file type and keeps the permission bits along with setuid, setgid
            // and sticky. A regular file with mode 0100600 gives 0600, and one extra bit for group
            // or others makes the comparison fail.
            QCOMPARE(int(info.st_mode & 07777), 0600);
        }
        QCOMPARE(LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"))
                     ->value(QStringLiteral("ui/language")).toString(), QStringLiteral("ja"));
        QCOMPARE(sandbox.json().value(QStringLiteral("uiLanguage")).toString(), QStringLiteral("ja"));
    }

    void roundTripThroughTheIniStore()
    {
        SettingsSandbox sandbox;
        {
            // The inner scope destroys this store before the checks, so what is compared below has
            // to come from the files and not from its memory.
            LocalSettingsStore store;
            store.load();
            store.setLanguage(QStringLiteral("ja"));
            // The mode and both assignments are set in one call. The selection that follows points
            // at slot-2 and reg_b, which the reload has to bring back along with the layout.
            store.setLayout(QStringLiteral("dual"),
                            {makeSlotAssignment("slot-1", "reg_a"), makeSlotAssignment("slot-2", "reg_b")});
            store.setSelectedSlotId(QStringLiteral("slot-2"));
            store.setSelectedRegisteredCameraId(QStringLiteral("reg_b"));
            store.setRegisteredCameras({wiredRecord("reg_a"), wiredRecord("reg_b")});
            // The spaces are deliberate: the path is trimmed on the way in, and "/rec" is expected
            // both in the INI store and after the reload.
            store.setRecordingBasePath(QStringLiteral(" /rec "));
            store.setRecordingSlotBasePath(2, QStringLiteral("/rec/two"));
            // Slot 1 gets only a profile and slot 2 only a path and a quality. The key list below
            // still expects profile and quality for both slots, so the values not set here are
            // written out too.
            store.setRecordingOutputProfileForSlot(1, QStringLiteral("720p30"));
            store.setRecordingEncodingQualityForSlot(2, QStringLiteral("lossless"));
            store.setRecordingOutputProfileForCamera(QStringLiteral("reg_a"), QStringLiteral("original"));
            store.setFormatForCamera(QStringLiteral("reg_a"), {{"width", 1280}, {"height", 720}, {"fps", 30}, {"pixelFormat", "MJPG"}});
            store.setPreviewOutputForCamera(QStringLiteral("reg_a"), {{"resolutionPreset", "720p"}, {"fpsPreset", "15"}});
            store.setWiredImageSettingsForCamera(QStringLiteral("reg_a"), {{"flip", true}, {"portId", "/dev/ttyUSB0"}});
            store.setLeftPanelCollapsed(true);
            // The model is normalised when it is set: "ZQ4" goes in and "ZQ4+" is read back at the
            // end of this test.
            store.setLastRegisterPrefs(QStringLiteral("wireless"), QStringLiteral("ZQ4"));
            store.setPendingWifiRejoin(QStringLiteral("reg_b"), QStringLiteral("TARK_B"));
        }

        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QSettings &ini = *iniStore;
        // The comparison is exact in both directions, so a newly stored key must be added to the
        // list and a dropped one removed. Keys without a value are missing on purpose: slot 1 has
        // no basePath because none was set, and wifi/defaultPassword is absent while the factory
        // value applies.
        QCOMPARE(sortedKeys(ini.allKeys()),
                 sortedKeys({"settingsVersion", "ui/language", "layout/mode", "layout/slots", "selection/slotId",
                             "selection/registeredCameraId", "cameras/registered", "cameras/formats",
                             "cameras/previewOutputs", "cameras/wiredImageSettings", "ui/leftPanelCollapsed",
                             "ui/lastRegisterConnectionType", "ui/lastRegisterCameraModel", "recording/basePath",
                             "recording/slot/1/outputProfile", "recording/slot/1/encodingQualityPreset",
                             "recording/slot/2/basePath", "recording/slot/2/outputProfile",
                             "recording/slot/2/encodingQualityPreset", "recording/cameraOutputProfiles",
                             "recording/cameraEncodingQuality", "recording/qualityPreset",
                             "recording/encodingQualityPreset", "recording/outputProfile", "wifi/pendingRejoin"}));
        QCOMPARE(ini.value(QStringLiteral("recording/basePath")).toString(), QStringLiteral("/rec"));
        // No setter above names this store-wide key. It holds the profile given to slot 1, and the
        // "original" set later for camera reg_a has not replaced it.
        QCOMPARE(ini.value(QStringLiteral("recording/outputProfile")).toString(), QStringLiteral("720p30"));

        // The INI store wins over a mirror that says otherwise.
        QJsonObject json = sandbox.json();
        // Now the two files disagree: the mirror says "en" while the INI store still says "ja".
        // The reload must answer "ja".
        json.insert(QStringLiteral("uiLanguage"), QStringLiteral("en"));
        sandbox.writeJson(QJsonDocument(json).toJson());

        LocalSettingsStore again;
        again.load();
        QCOMPARE(again.language(), QStringLiteral("ja"));
        QCOMPARE(again.layoutMode(), QStringLiteral("dual"));
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between macro arguments.
        QCOMPARE(again.layoutSlots(),
                 (QVariantList{makeSlotAssignment("slot-1", "reg_a"), makeSlotAssignment("slot-2", "reg_b")}));
        QCOMPARE(again.selectedSlotId(), QStringLiteral("slot-2"));
        QCOMPARE(again.selectedRegisteredCameraId(), QStringLiteral("reg_b"));
        QCOMPARE(again.registeredCameras().size(), 2);
        QCOMPARE(again.registeredCameras().first().toMap().value(QStringLiteral("physicalUnitId")).toString(), QString());
        QCOMPARE(again.recordingBasePath(), QStringLiteral("/rec"));
        QCOMPARE(again.recordingSlotBasePath(2), QStringLiteral("/rec/two"));
        QCOMPARE(again.recordingOutputProfileForSlot(1), QStringLiteral("720p30"));
        QCOMPARE(again.recordingEncodingQualityForSlot(2), QStringLiteral("lossless"));
        // The store-wide preset was not set directly either. It reads "lossless", the quality
        // given to slot 2, which is also the selected slot.
        QCOMPARE(again.recordingQualityPreset(), QStringLiteral("lossless"));
        QCOMPARE(again.recordingOutputProfileForCamera(QStringLiteral("reg_a")), QStringLiteral("original"));
        QCOMPARE(again.formatForCamera(QStringLiteral("reg_a")).value(QStringLiteral("pixelFormat")).toString(), QStringLiteral("MJPG"));
        QCOMPARE(again.previewOutputForCamera(QStringLiteral("reg_a")).value(QStringLiteral("fpsPreset")).toString(), QStringLiteral("15"));
        QCOMPARE(again.wiredImageSettingsForCamera(QStringLiteral("reg_a")).value(QStringLiteral("portId")).toString(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(again.leftPanelCollapsed(), true);
        QCOMPARE(again.lastRegisterConnectionType(), QStringLiteral("wireless"));
        QCOMPARE(again.lastRegisterCameraModel(), QStringLiteral("ZQ4+"));
        QCOMPARE(again.pendingWifiRejoin().value(QStringLiteral("targetSsid")).toString(), QStringLiteral("TARK_B"));
    }

    void roundTripThroughTheMirror()
    {
        SettingsSandbox sandbox;
        {
            // Again a scope of its own, so that the store is gone before its INI file is deleted
            // and a second store starts from the mirror.
            LocalSettingsStore store;
            store.load();
            store.setLanguage(QStringLiteral("en"));
            store.setRegisteredCameras({wiredRecord("reg_a")});
            store.setLayoutSlots({makeSlotAssignment("slot-1", "reg_a")});
            // The padded id and the upper case check that both are normalised: the value is later
            // found under "reg_a" as "high_performance".
            store.setRecordingEncodingQualityForCamera(QStringLiteral(" reg_a "), QStringLiteral("HIGH_PERFORMANCE"));
            store.setRecordingOutputProfileForCamera(QStringLiteral("reg_a"), QStringLiteral("540p30"));
            store.setWiredImageSettingsForCamera(QStringLiteral("reg_a"), {{"mirror", true}});
        }
        const QJsonObject json = sandbox.json();
        QStringList members = json.keys();
        // This too is an exact list. Apart from the version, the mirror uses flat member names of
        // its own instead of the INI paths, for example "slots" for "layout/slots", so a new
        // setting needs an entry in both lists.
        QCOMPARE(sortedKeys(members),
                 sortedKeys({"settingsVersion", "uiLanguage", "layoutMode", "recordingBasePath",
                             "recordingSlotBasePaths", "recordingSlotOutputProfiles", "recordingSlotEncodingQuality",
                             "recordingCameraOutputProfiles", "recordingCameraEncodingQuality",
                             "recordingQualityPreset", "encodingQualityPreset", "recordingOutputProfile",
                             "selectedSlotId", "selectedRegisteredCameraId", "leftPanelCollapsed",
                             "lastRegisterConnectionType", "lastRegisterCameraModel", "slots", "registeredCameras",
                             "cameraFormats", "previewOutputs", "wiredImageSettings"}));
        // The default "x" tells an empty string that is present from a missing member, which would
        // yield "x" and fail. The mirror writes an unset base path as an empty string.
        QCOMPARE(json.value(QStringLiteral("recordingBasePath")).toString(QStringLiteral("x")), QString());
        // Slot preferences are an object keyed by the slot number as text. Slot 2 was not given a
        // profile in this test, so the value is the default one.
        QCOMPARE(json.value(QStringLiteral("recordingSlotOutputProfiles")).toObject().value(QStringLiteral("2")).toString(),
                 QStringLiteral("1080p30"));

        // As long as the INI file exists it wins, so it has to go before the mirror is consulted.
        // The store must be created after this step.
        QFile::remove(sandbox.iniPath());
        LocalSettingsStore fromMirror;
        fromMirror.load();
        QCOMPARE(fromMirror.language(), QStringLiteral("en"));
        QCOMPARE(fromMirror.registeredCameras().size(), 1);
        QCOMPARE(fromMirror.recordingEncodingQualityForCamera(QStringLiteral("reg_a")), QStringLiteral("high_performance"));
        QCOMPARE(fromMirror.wiredImageSettingsForCamera(QStringLiteral("reg_a")).value(QStringLiteral("mirror")).toBool(), true);
        // Version 11 with nothing to normalise: the INI store is not rewritten.
        QVERIFY(!QFile::exists(sandbox.iniPath()));
    }

    void unreadableMirrorIsKeptAside()
    {
        SettingsSandbox sandbox;
        // The text stops in the middle of a string, as after an interrupted write, so it cannot be
        // parsed even though its first members look valid.
        const QByteArray truncated = "{\"settingsVersion\": 11, \"registeredCameras\": [{\"registeredCameraId\": \"reg_";
        sandbox.writeJson(truncated);
        LocalSettingsStore store;
        store.load();
        // The text says that the settings could not be loaded and that the defaults are used.
        // Unlike a missing file, an unreadable one is reported to the user.
        QCOMPARE(store.statusMessage(), QStringLiteral("설정을 불러오지 못해 기본값으로 시작합니다."));
        QCOMPARE(store.registeredCameras().size(), 0);

        // The name of the copy contains the time of the load, so it is looked up by pattern
        // instead of being predicted.
        const QDir folder(QFileInfo(sandbox.jsonPath()).path());
        const QStringList aside = folder.entryList({QStringLiteral("settings.json.unreadable-*")});
        QCOMPARE(aside.size(), 1);
        // The suffix is a date and a time, as in settings.json.unreadable-20250101-120000. The
        // glob above would also accept other endings, so the digits are checked here.
        QVERIFY(QRegularExpression(QStringLiteral("^settings\\.json\\.unreadable-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch());
        QFile kept(folder.filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy must match byte for byte, so that what was readable of the camera list can
        // still be recovered by hand.
        QCOMPARE(kept.readAll(), truncated);
        // The defaults are written fresh in both files.
        QCOMPARE(sandbox.json().value(QStringLiteral("settingsVersion")).toInt(), 11);
        QVERIFY(QFile::exists(sandbox.iniPath()));
    }

    void mirrorThatCannotBeMovedIsNeverOverwritten()
    {
        SettingsSandbox sandbox;
        sandbox.writeJson("not json");
        // A file under every name the rename may pick in the next seconds
        // makes it fail.
        const QDateTime now = QDateTime::currentDateTime();
        // The names have a resolution of one second, so five files cover the current second and
        // the next four. Starting at 12:00:58 they end in 120058 to 120102, which leaves the load
        // time to run without finding a free name.
        for (int s = 0; s < 5; ++s) {
            QFile blocker(sandbox.jsonPath() + QStringLiteral(".unreadable-")
                          + now.addSecs(s).toString(QStringLiteral("yyyyMMdd-HHmmss")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        // The expected message has to be announced before load() causes it. Qt Test also fails the
        // test if it does not arrive, so this line checks that the warning is given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings-json-unreadable action=kept-unwritten")));
        LocalSettingsStore store;
        store.load();
        // This save would normally write both files. The INI store must take the new language
        // while the mirror keeps the bytes that could not be moved away.
        store.setLanguage(QStringLiteral("en"));
        QFile file(sandbox.jsonPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("not json"));
        QCOMPARE((*pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager")))
                     .value(QStringLiteral("ui/language")).toString(), QStringLiteral("en"));
    }

    // A folder replaced by a file makes the INI store's sync or the
    // mirror's save file fail; putting the folder back lets the next save
    // through, and that save takes the failure text back.
    void writeFailuresAreReportedUntilASaveGoesThrough_data()
    {
        // The flag picks which of the two folders is blocked. Both rows expect the same status
        // text and the same recovery.
        QTest::addColumn<bool>("iniFails");
        QTest::newRow("mirror") << false;
        QTest::newRow("ini store") << true;
    }

    void writeFailuresAreReportedUntilASaveGoesThrough()
    {
        QFETCH(bool, iniFails);
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        // Loading happens while both folders are intact, so the first failure comes from
        // setLanguage below and not from the load.
        store.load();
        const QString folder = iniFails ? QFileInfo(sandbox.iniPath()).path() : QFileInfo(sandbox.jsonPath()).path();
        QVERIFY(replaceFolderWithFile(folder));
        // One call covers one message, so it is repeated before the second failing save.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings-save-failed file= ")));
        store.setLanguage(QStringLiteral("en"));
        QCOMPARE(store.statusMessage(), QStringLiteral("설정을 저장하지 못했습니다."));

        // Still failing: the text stays.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings-save-failed file= ")));
        // A different setting is changed, because setting the same language again would be no
        // change.
        store.setLeftPanelCollapsed(true);
        QCOMPARE(store.statusMessage(), QStringLiteral("설정을 저장하지 못했습니다."));

        // The order matters: mkpath cannot create a folder while a file still has its name.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        // The spy is created only now, so the failures above are not counted and the single signal
        // is the clearing of the text.
        QSignalSpy status(&store, &LocalSettingsStore::statusChanged);
        // The language goes from "en" to "ja", a real change, so the setter saves. Both files must
        // then hold "ja", including the one that missed the earlier saves.
        store.setLanguage(QStringLiteral("ja"));
        QCOMPARE(store.statusMessage(), QString());
        QCOMPARE(status.size(), 1);
        QCOMPARE(LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"))
                     ->value(QStringLiteral("ui/language")).toString(), QStringLiteral("ja"));
        QCOMPARE(sandbox.json().value(QStringLiteral("uiLanguage")).toString(), QStringLiteral("ja"));
    }

    // The field also carries the load and catalogue texts; a successful
    // save leaves those alone, also after an earlier failure.
    void successfulSaveKeepsOtherMessages()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        store.load();
        const QString folder = QFileInfo(sandbox.jsonPath()).path();
        QVERIFY(replaceFolderWithFile(folder));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^settings-save-failed file= ")));
        store.setLanguage(QStringLiteral("en"));
        // Only the blocking file is removed. The folder is not created again here, unlike in the
        // test above, so the next save has to manage without it.
        QVERIFY(QFile::remove(folder));
        const QString other = QStringLiteral("번역 파일을 찾지 못했습니다: ja");
        // This text replaces the failure text while the last save still counts as failed. The next
        // successful save may take back only its own text, so it has to look at what the field
        // holds now.
        store.setStatusMessage(other);
        store.setLeftPanelCollapsed(true);
        QCOMPARE(store.statusMessage(), other);
        // The first save above follows a failure and this one follows a success, so both cases are
        // covered.
        store.setLeftPanelCollapsed(false);
        QCOMPARE(store.statusMessage(), other);
    }

    void layoutAndSelectionAreMadeWellFormed_data()
    {
        QTest::addColumn<QVariantList>("assignments");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QVariantList>("expectedSlots");
        QTest::addColumn<QString>("expectedSelected");
        const auto slot = [](const char *id, const char *camera) { return QVariant(makeSlotAssignment(id, camera)); };
        // Camera "a" keeps the first slot that names it and slot-2 is emptied, so one camera is
        // not shown twice. The selection "slot-3" falls back to "slot-1".
        QTest::newRow("same camera twice") << QVariantList{slot("slot-1", "a"), slot("slot-2", "a")} << "slot-3"
                                           << QVariantList{slot("slot-1", "a"), slot("slot-2", "")} << "slot-1";
        // Two entries for slot-1 leave the second, "b", and the missing slot-2 is added without a
        // camera.
        QTest::newRow("later entry wins") << QVariantList{slot("slot-1", "a"), slot("slot-1", "b")} << "slot-0"
                                          << QVariantList{slot("slot-1", "b"), slot("slot-2", "")} << "slot-0";
        // An entry for slot-3 is dropped together with its camera. The selection is treated less
        // strictly than the list: "slot-0", "slot-x" and "abc" are kept as they are, while
        // "slot-3" and an empty text become "slot-1".
        QTest::newRow("unknown slot dropped") << QVariantList{slot("slot-3", "c")} << "slot-x"
                                              << QVariantList{slot("slot-1", ""), slot("slot-2", "")} << "slot-x";
        QTest::newRow("arbitrary selection kept") << QVariantList{} << "abc"
                                                  << QVariantList{slot("slot-1", ""), slot("slot-2", "")} << "abc";
        QTest::newRow("empty selection") << QVariantList{slot("slot-2", "b")} << ""
                                         << QVariantList{slot("slot-1", ""), slot("slot-2", "b")} << "slot-1";
    }

    void layoutAndSelectionAreMadeWellFormed()
    {
        QFETCH(QVariantList, assignments);
        QFETCH(QString, selected);
        QFETCH(QVariantList, expectedSlots);
        QFETCH(QString, expectedSelected);
        SettingsSandbox sandbox;
        // The mode is "single" in each row, yet two slots are expected: a list read from the file
        // is filled up to both slots, even an empty one.
        sandbox.writeIni({{"settingsVersion", 11}, {"layout/mode", "single"}, {"layout/slots", assignments},
                          {"selection/slotId", selected}});
        LocalSettingsStore store;
        store.load();
        QCOMPARE(store.layoutSlots(), expectedSlots);
        QCOMPARE(store.selectedSlotId(), expectedSelected);
    }

    // Slots stored by earlier builds under "layout/assignments" are read
    // while "layout/slots" is absent, then written under the current key.
    void slotsUnderTheOlderKeyAreCarriedOver_data()
    {
        QTest::addColumn<QVariantMap>("keys");
        QTest::addColumn<QString>("expectedSlot2");
        // The two lists differ only in the camera of slot-2, so that camera alone shows which key
        // was read.
        const QVariantList older{makeSlotAssignment("slot-1", "reg_a"), makeSlotAssignment("slot-2", "reg_old")};
        const QVariantList current{makeSlotAssignment("slot-1", "reg_a"), makeSlotAssignment("slot-2", "reg_new")};
        QTest::newRow("older key only") << QVariantMap{{"layout/assignments", older}} << "reg_old";
        QTest::newRow("current key wins") << QVariantMap{{"layout/assignments", older}, {"layout/slots", current}}
                                          << "reg_new";
    }

    void slotsUnderTheOlderKeyAreCarriedOver()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(QString, expectedSlot2);
        SettingsSandbox sandbox;
        // QFETCH made a local copy of the row's map, so keys can be added without changing the
        // table. Version, mode and slot preferences are already in order, which leaves the load no
        // other reason to write.
        keys.insert(QStringLiteral("settingsVersion"), 11);
        keys.insert(QStringLiteral("layout/mode"), QStringLiteral("dual"));
        keys.insert(QStringLiteral("recording/slot/1/outputProfile"), QStringLiteral("1080p30"));
        keys.insert(QStringLiteral("recording/slot/2/outputProfile"), QStringLiteral("1080p30"));
        keys.insert(QStringLiteral("recording/slot/1/encodingQualityPreset"), QStringLiteral("standard"));
        keys.insert(QStringLiteral("recording/slot/2/encodingQualityPreset"), QStringLiteral("standard"));
        // Every camera has its preferences, so only the older key calls for a save.
        const QVariantMap profiles{{"reg_a", "1080p30"}, {"reg_old", "1080p30"}, {"reg_new", "1080p30"}};
        const QVariantMap qualities{{"reg_a", "standard"}, {"reg_old", "standard"}, {"reg_new", "standard"}};
        keys.insert(QStringLiteral("recording/cameraOutputProfiles"), profiles);
        keys.insert(QStringLiteral("recording/cameraEncodingQuality"), qualities);
        sandbox.writeIni(keys);
        const QVariantList expected{makeSlotAssignment("slot-1", "reg_a"), makeSlotAssignment("slot-2", expectedSlot2)};
        {
            // No setter is called in this scope. The changes checked below must therefore come
            // from load() itself.
            LocalSettingsStore store;
            store.load();
            QCOMPARE(store.layoutSlots(), expected);
        }
        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        // The older key has to disappear in both rows, also where it lost to the current one.
        // Otherwise its outdated cameras would stay in the file.
        QVERIFY(!iniStore->contains(QStringLiteral("layout/assignments")));
        QCOMPARE(iniStore->value(QStringLiteral("layout/slots")).toList(), expected);
        // Index 1 is slot-2, since the slots are written in order. The mirror must follow the same
        // save as the INI store.
        QCOMPARE(sandbox.json().value(QStringLiteral("slots")).toArray().at(1).toObject()
                     .value(QStringLiteral("registeredCameraId")).toString(), expectedSlot2);
    }

    void legacyAndOddValuesOnLoad()
    {
        SettingsSandbox sandbox;
        // Each entry is a case of its own: a key the store does not take over, a preset in the
        // wrong case, a pending rejoin whose camera id is only a space, and a camera record
        // without physicalUnitId.
        sandbox.writeIni({{"settingsVersion", 11},
                          {"ui/devicePanelExpanded", true},
                          {"recording/encodingQualityPreset", "Lossless"},
                          {"wifi/pendingRejoin", QVariantMap{{"targetSsid", "TARK_X"}, {"registeredCameraId", " "}}},
                          {"cameras/registered", QVariantList{QVariantMap{{"registeredCameraId", "reg_a"}, {"type", "wired"}}}},
                          {"recording/slot/1/outputProfile", "720p30"},
                          {"recording/slot/1/encodingQualityPreset", "lossless"}});
        LocalSettingsStore store;
        store.load();
        QCOMPARE(store.leftPanelCollapsed(), false);
        QVERIFY(store.pendingWifiRejoin().isEmpty());
        // The comparison is made on the QVariant and not on its text: a missing key gives an
        // invalid variant, which is not equal to one holding an empty string. The load must have
        // added the member.
        QCOMPARE(store.registeredCameras().first().toMap().value(QStringLiteral("physicalUnitId")), QVariant(QString()));

        // This setter forces a save, so that the dropped keys can be looked for in the files.
        store.setLeftPanelCollapsed(true);
        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QSettings &ini = *iniStore;
        QVERIFY(!ini.contains(QStringLiteral("ui/devicePanelExpanded")));
        QVERIFY(ini.value(QStringLiteral("ui/leftPanelCollapsed")).toBool());
        QVERIFY(!ini.contains(QStringLiteral("wifi/pendingRejoin")));
        // An empty base path is left out of the INI store, whereas the mirror writes it as an
        // empty string.
        QVERIFY(!ini.contains(QStringLiteral("recording/basePath")));
        QVERIFY(!sandbox.json().contains(QStringLiteral("pendingWifiRejoin")));
    }

    void factoryWifiPassword_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("kept");
        // "90817263" is the factory value that applies when nothing usable is stored. The last
        // column says whether the value must be found in the files after a save.
        QTest::newRow("nothing stored") << "none" << QVariant() << "90817263" << false;
        QTest::newRow("set in the INI store") << "ini" << QVariant("55667788") << "55667788" << true;
        QTest::newRow("empty in the INI store") << "ini" << QVariant("") << "90817263" << false;
        // A stored value equal to the factory one reads the same but is removed by the next save.
        QTest::newRow("the factory value written out") << "ini" << QVariant("90817263") << "90817263" << false;
        // Unlike paths and camera ids, the password is not trimmed, because spaces may belong to
        // it.
        QTest::newRow("spaces kept as set") << "ini" << QVariant(" pass word ") << " pass word " << true;
        QTest::newRow("set in the mirror only") << "json" << QVariant("11223344") << "11223344" << true;
        // A number is ignored and not turned into the text "12345678", so the factory value
        // applies.
        QTest::newRow("not a string in the mirror") << "json" << QVariant(12345678) << "90817263" << false;
    }

    void factoryWifiPassword()
    {
        QFETCH(QString, file);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QFETCH(bool, kept);
        SettingsSandbox sandbox;
        if (file == QLatin1String("ini")) {
            // A row seeds one file at most, so the other one does not exist and cannot supply the
            // value.
            sandbox.writeIni({{"settingsVersion", 11}, {"wifi/defaultPassword", stored}});
        } else if (file == QLatin1String("json")) {
            QJsonObject json{{"settingsVersion", 11}, {"uiLanguage", "en"}};
            // fromVariant keeps the type: a text becomes a JSON string and an integer a JSON
            // number, which the row with the number depends on.
            json.insert(QStringLiteral("defaultWifiPassword"), QJsonValue::fromVariant(stored));
            sandbox.writeJson(QJsonDocument(json).toJson());
        }

        // The capture starts before the store exists, so messages from the load are among those
        // checked at the end.
        pavo::test::LogCapture log;
        LocalSettingsStore store;
        QSignalSpy changed(&store, &LocalSettingsStore::defaultWifiPasswordChanged);
        store.load();
        QCOMPARE(store.defaultWifiPassword(), expected);
        // The store starts out with the factory value, so only a different one is announced:
        // "55667788" gives one signal, an empty entry none.
        QCOMPARE(changed.size(), expected == QLatin1String("90817263") ? 0 : 1);
        // Any save writes the whole store: the value stays, in both files,
        // and only when it is not the factory one.
        store.setLanguage(QStringLiteral("ja"));
        store.setLeftPanelCollapsed(true);
        auto iniStore = pavo::app::LocalSettingsStore::openIniStore(QStringLiteral("CameraManager"));
        QCOMPARE(iniStore->contains(QStringLiteral("wifi/defaultPassword")), kept);
        QCOMPARE(sandbox.json().contains(QStringLiteral("defaultWifiPassword")), kept);
        if (kept) {
            QCOMPARE(iniStore->value(QStringLiteral("wifi/defaultPassword")).toString(), expected);
            QCOMPARE(sandbox.json().value(QStringLiteral("defaultWifiPassword")).toString(), expected);
        }
        // For the row seeded through the mirror, this second load finds the value in the INI store
        // as well, where the saves above have put it.
        LocalSettingsStore again;
        again.load();
        QCOMPARE(again.defaultWifiPassword(), expected);

        // No log line may contain the password in use, and that includes the factory value.
        for (const QString &line : log.messages())
            QVERIFY2(!line.contains(expected), qPrintable(line));
        // The interface reads it and cannot change it.
        const QMetaObject *meta = store.metaObject();
        // indexOfProperty returns -1 for an unknown name, and property() then gives an invalid
        // object, so isValid is checked before the other two.
        const QMetaProperty property = meta->property(meta->indexOfProperty("defaultWifiPassword"));
        QVERIFY(property.isValid());
        QVERIFY(!property.isWritable());
        QVERIFY(property.hasNotifySignal());
    }

    void loadAnnouncesEverythingButSlotPrefsAndRejoin()
    {
        SettingsSandbox sandbox;
        LocalSettingsStore store;
        QSignalSpy language(&store, &LocalSettingsStore::languageChanged);
        QSignalSpy cameras(&store, &LocalSettingsStore::camerasChanged);
        QSignalSpy last(&store, &LocalSettingsStore::lastRegisterPrefsChanged);
        QSignalSpy slotPrefs(&store, &LocalSettingsStore::recordingSlotPrefsChanged);
        QSignalSpy rejoin(&store, &LocalSettingsStore::pendingWifiRejoinChanged);
        // Nothing is stored here, so the loaded values equal the defaults. These signals are sent
        // all the same, unlike defaultWifiPasswordChanged, which the test above expects only for a
        // different value.
        store.load();
        QCOMPARE(language.size(), 1);
        QCOMPARE(cameras.size(), 1);
        QCOMPARE(last.size(), 1);
        QCOMPARE(slotPrefs.size(), 0);
        QCOMPARE(rejoin.size(), 0);
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT macro has to be
// included below, after the declaration.
PAVO_REGISTER_TEST(SettingsPersistenceTest);
#include "tst_settingspersistence.moc"
