/*
 * Checks how the path of a new recording is put together and where the chosen base folder is kept.
 * The first class calls functions that clean, number and check paths, and
 * buildRecordingOutputPath(), which joins base folder, camera folder, day, type, time and image
 * settings. The time is passed in, so the expected names are fixed strings. The second class takes
 * a RecordingBaseFolder through load(), set() and the slot calls, comparing each result with what
 * the settings store or the INI file then holds. A store has to be set before load(), which reads
 * from it.
 */
#include "CameraHttpApi.h"
#include "CameraSettingsService.h"
#include "LocalSettingsStore.h"
#include "LogCapture.h"
#include "RecordingFiles.h"
#include "RecordingPaths.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using pavo::app::LocalSettingsStore;
using pavo::app::RecordingBaseFolder;

namespace {

// Creates an empty file together with its parent folders, and empties a file that is already
// there. A failing QVERIFY marks the test as failed but returns only from this function, so the
// calling test goes on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Folder and file names of new recordings.
class RecordingPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // Forbidden characters are dropped, not replaced, so different names can end in the same
        // folder: "Cam: 1/2?" and "Cam 12" both give "Cam 12".
        QTest::newRow("forbidden characters") << "Cam: 1/2?" << "Cam 12";
        QTest::newRow("every forbidden one") << "a\"*/:<>?\\|b" << "ab";
        // A tab is dropped like the other control characters and does not turn into a blank.
        QTest::newRow("control characters") << QStringLiteral("a\tb\x01") << "ab";
        // Dots and blanks are stripped from the ends. If nothing is left, the name falls back to
        // "camera".
        QTest::newRow("dots and blanks only") << " . .. " << "camera";
        // Without its slash this name is only dots, so it falls back too and cannot lead out of
        // the base folder.
        QTest::newRow("no way up") << "../.." << "camera";
        QTest::newRow("trailing dots") << "Front..." << "Front";
        // Names are cut to 48 characters.
        QTest::newRow("60 letters") << QString(60, QLatin1Char('x')) << QString(48, QLatin1Char('x'));
        // The first 48 characters are 47 letters and one blank. That blank has to go as well, so
        // the ends must be stripped after the cut, not only before it.
        QTest::newRow("cut before blanks") << QString(47, QLatin1Char('x')) + QStringLiteral("  yyy")
                                           << QString(47, QLatin1Char('x'));
        QTest::newRow("Korean") << "정문 카메라" << "정문 카메라";
    }
    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(pavo::app::sanitizedCameraFolderName(name), folder);
    }

    void imageSettingsTags_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariantMap>("settings");
        QTest::addColumn<QString>("tag");
        // The key "focus" is labelled FocusAssist for a wired camera and ShowGrid for a wireless
        // one. Flags turn into On or Off, while levels keep their number.
        const QVariantMap full{{"flip", 1}, {"mirror", 0}, {"focus", 1}, {"shading", 3}, {"sense", 5}};
        QTest::newRow("wired") << "wired" << full << "Flip-On_Mirror-Off_FocusAssist-On_Shading-3_Sense-5";
        QTest::newRow("wireless grid") << "wireless" << full << "Flip-On_Mirror-Off_ShowGrid-On_Shading-3_Sense-5";
        // One missing key empties the whole tag, so a file name never carries half of the settings
        // in this case.
        QVariantMap noSense = full;
        noSense.remove(QStringLiteral("sense"));
        QTest::newRow("without sense") << "wired" << noSense << "";
    }
    void imageSettingsTags()
    {
        QFETCH(QString, type);
        QFETCH(QVariantMap, settings);
        QFETCH(QString, tag);
        QCOMPARE(pavo::app::imageSettingsLabel(type, settings), tag);
        // Both functions have to agree on what a complete map is: the keys count as present
        // exactly when the label is not empty.
        QCOMPARE(pavo::app::hasImageSettingsKeys(settings), !tag.isEmpty());
    }

    void numberedNames()
    {
        QTemporaryDir dir;
        // The first file gets no number and counting starts at 2. Each touch() puts the name just
        // returned on disk, so the next call has to move on from x.mp4 to x-2.mp4 and then to
        // x-3.mp4.
        QCOMPARE(pavo::app::uniqueRecordingFilePath(dir.path(), QStringLiteral("x")), dir.filePath(QStringLiteral("x.mp4")));
        touch(dir.filePath(QStringLiteral("x.mp4")));
        QCOMPARE(pavo::app::uniqueRecordingFilePath(dir.path(), QStringLiteral("x")),
                 dir.filePath(QStringLiteral("x-2.mp4")));
        touch(dir.filePath(QStringLiteral("x-2.mp4")));
        QCOMPARE(pavo::app::uniqueRecordingFilePath(dir.path(), QStringLiteral("x")),
                 dir.filePath(QStringLiteral("x-3.mp4")));
    }

    // Record-all, same second, two names that sanitise alike: the second
    // start sees the first one's staging file and takes the next name.
    void simultaneousStartsGetTwoNames()
    {
        QTemporaryDir dir;
        LocalSettingsStore store;
        // No callback for known settings is passed below, so this record is the only source of the
        // tag. Its recordVersion of 2 makes its levels count.
        store.setWiredImageSettingsForCamera(QStringLiteral("reg_00000001"),
                                             {{"flip", 0}, {"mirror", 1}, {"focus", 0}, {"shading", 2}, {"sense", 7},
                                              {"recordVersion", 2}});
        const QDateTime now(QDate(2025, 3, 14), QTime(9, 30, 5));
        // The blanks around the registered id must be ignored when the record is looked up,
        // otherwise the tag would be missing from the name. Both cameras share one id and so get
        // the same tag.
        const QVariantMap first{{"id", "cam_a"}, {"type", "wired"}, {"name", "Cam: 1/2?"},
                                {"registeredCameraId", " reg_00000001 "}};
        const QVariantMap second{{"id", "cam_b"}, {"type", "wired"}, {"name", "Cam 12"},
                                 {"registeredCameraId", "reg_00000001"}};
        const QString a = pavo::app::buildRecordingOutputPath(QStringLiteral("cam_a"), first, dir.path(), &store, {}, now);
        const QString folder = dir.filePath(QStringLiteral("Cam 12/2025-03-14"));
        QCOMPARE(a, folder + QStringLiteral("/wired_20250314-093005_Flip-Off_Mirror-On_FocusAssist-Off_Shading-2_Sense-7.mp4"));
        // Building the path also creates the camera's folder and the day's folder in it.
        QVERIFY(QFileInfo(folder).isDir());
        // Only the staging file exists, not the final one, as while a recording is running. A
        // check of the final name alone would hand out the same path twice.
        touch(pavo::app::stagingPathFor(a));
        const QString b = pavo::app::buildRecordingOutputPath(QStringLiteral("cam_b"), second, dir.path(), &store, {}, now);
        // The number follows the tag, so "Sense-7-2" reads as level 7, second file.
        QCOMPARE(b, folder + QStringLiteral("/wired_20250314-093005_Flip-Off_Mirror-On_FocusAssist-Off_Shading-2_Sense-7-2.mp4"));
    }

    // A record an earlier version wrote holds levels nobody read ("shading"
    // and "sense" 0 while the camera kept its own): the name takes its image
    // settings from what is known now, not from those levels.
    void earlierRecordsNameNoUnreadLevels_data()
    {
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<QVariantMap>("known");
        QTest::addColumn<QString>("tag");
        // The missing recordVersion is what marks this as an earlier record.
        const QVariantMap earlier{{"flip", 1}, {"mirror", 0}, {"focus", 0}, {"shading", 0}, {"sense", 0},
                                  {"portId", "/dev/ttyUSB0"}, {"sentAt", "2025-03-01T08:00:00Z"}};
        QVariantMap marked = earlier;
        marked.insert(QStringLiteral("recordVersion"), 2);
        // Only shading and sense differ from the record, so these two levels show which source the
        // name was built from: 0 for the record, 5 for what is known now.
        const QVariantMap read{{"flip", 1}, {"mirror", 0}, {"focus", 0}, {"shading", 5}, {"sense", 5}};
        // With nothing known the tag is left out altogether, even though the record does hold
        // flip, mirror and focus.
        QTest::newRow("earlier record, nothing read") << earlier << QVariantMap() << QString();
        QTest::newRow("earlier record, levels read")
            << earlier << read << "_Flip-On_Mirror-Off_FocusAssist-Off_Shading-5_Sense-5";
        // In a marked record a level of 0 is a real value, and the record wins over the known
        // settings.
        QTest::newRow("record of this version")
            << marked << read << "_Flip-On_Mirror-Off_FocusAssist-Off_Shading-0_Sense-0";
    }
    void earlierRecordsNameNoUnreadLevels()
    {
        QFETCH(QVariantMap, record);
        QFETCH(QVariantMap, known);
        QFETCH(QString, tag);
        QTemporaryDir dir;
        LocalSettingsStore store;
        store.setWiredImageSettingsForCamera(QStringLiteral("reg_00000001"), record);
        const QVariantMap active{{"id", "cam_a"}, {"type", "wired"}, {"name", "Cam"},
                                 {"registeredCameraId", "reg_00000001"}};
        // Answers the same for any id. An empty map means that nothing is known about the camera.
        const auto cached = [&](const QString &, const QString &) { return known; };
        const QString path = pavo::app::buildRecordingOutputPath(QStringLiteral("cam_a"), active, dir.path(), &store,
                                                                 cached, QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5)));
        // Compares the whole file name, so the row without a tag also shows that no underscore is
        // left behind.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("wired_20250314-093005") + tag + QStringLiteral(".mp4"));
    }

    void camerasOutsideTheActiveList_data()
    {
        QTest::addColumn<QString>("cameraId");
        QTest::addColumn<QString>("fileStart");
        // Without a record the camera id serves as the folder name and also decides the type:
        // "cam_wireless" gives wireless, the other id gives wired.
        QTest::newRow("a wired id") << "cam_0123456789ab" << "cam_0123456789ab/2025-03-14/wired_20250314-093005";
        QTest::newRow("the wireless id") << "cam_wireless" << "cam_wireless/2025-03-14/wireless_20250314-093005";
    }
    void camerasOutsideTheActiveList()
    {
        QFETCH(QString, cameraId);
        QFETCH(QString, fileStart);
        QTemporaryDir dir;
        int asked = 0;
        // Answers only for this camera id with an empty registered id, so the tag appears only if
        // the lookup passes exactly these. The counter shows that one path costs one lookup.
        const auto cached = [&](const QString &id, const QString &registered) {
            ++asked;
            return id == cameraId && registered.isEmpty()
                       ? QVariantMap{{"flip", 1}, {"mirror", 1}, {"focus", 1}, {"shading", 0}, {"sense", 0}}
                       : QVariantMap();
        };
        // The empty record and the null store leave the callback as the only source of settings.
        const QString path = pavo::app::buildRecordingOutputPath(cameraId, {}, dir.path(), nullptr, cached,
                                                                 QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5)));
        // The comparison stops before the third label, which is FocusAssist or ShowGrid depending
        // on the type.
        QVERIFY2(path.startsWith(dir.filePath(fileStart + QStringLiteral("_Flip-On_Mirror-On_"))), qPrintable(path));
        QCOMPARE(asked, 1);
    }

    // A wireless camera whose settings nobody loaded: the start of its
    // recording fetches them from the camera, and the name carries them.
    void wirelessNameCarriesFetchedSettings()
    {
        pavo::sim::CameraHttpApi camera;
        QVERIFY(camera.listen());
        camera.setReply(QStringLiteral("/httpapi/disp"),
                        pavo::sim::CameraHttpApi::Reply::json(R"({"flip":0,"mirror":1,"showgrid":1,"shading":7,"sense":2})"));
        // Points the service at the simulated camera. The empty list of ports keeps the serial
        // ports of the test machine out of the result.
        pavo::app::CameraSettingsService::Options options;
        options.cameraBaseUrl = camera.baseUrl();
        options.serialPorts = [] { return QList<pavo::app::SerialPortFacts>(); };
        pavo::app::CameraSettingsService service(options);
        // The settings are read from the cache right below with no wait in between, so they must
        // have arrived when this call returns.
        service.fetchRecordingSettings(QStringLiteral("rtsp-1"), QStringLiteral("reg_w1"), QStringLiteral("wireless"));
        const QVariantMap record{{"type", "wireless"}, {"registeredCameraId", "reg_w1"}, {"name", "Dock"}};
        QTemporaryDir dir;
        const auto cached = [&service](const QString &id, const QString &regId) {
            return service.cachedImageSettings(id, regId);
        };
        const QString path = pavo::app::buildRecordingOutputPath(QStringLiteral("rtsp-1"), record, dir.path(), nullptr,
                                                                 cached, QDateTime(QDate(2025, 3, 14), QTime(9, 30, 5)));
        QVERIFY2(QFileInfo(path).fileName().startsWith(
                     "wireless_20250314-093005_Flip-Off_Mirror-On_ShowGrid-On_Shading-7_Sense-2"),
                 qPrintable(path));
        // The single request is the one of the fetch: building the name reads the cache and does
        // not ask the camera again.
        QCOMPARE(camera.requestCount(QStringLiteral("/httpapi/disp")), 1);
        // Known from now on: the next recording asks nobody.
        service.fetchRecordingSettings(QStringLiteral("rtsp-1"), QStringLiteral("reg_w1"), QStringLiteral("wireless"));
        QCOMPARE(camera.requestCount(QStringLiteral("/httpapi/disp")), 1);
    }

    void folderPaths()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("videos"));
        // A file URL becomes a local path and loses its trailing slash. The folder does not exist,
        // which does not matter here.
        QCOMPARE(pavo::app::normalizedRecordingFolder(QUrl::fromLocalFile(folder).toString() + QStringLiteral("/")),
                 folder);
        // Surrounding blanks are removed, and "/./a/../" is resolved away without "a" having to
        // exist.
        QCOMPARE(pavo::app::normalizedRecordingFolder(QStringLiteral("  ") + folder + QStringLiteral("/./a/../")), folder);
        // A relative path is taken from the current folder.
        QCOMPARE(pavo::app::normalizedRecordingFolder(QStringLiteral("rel")), QDir::current().filePath(QStringLiteral("rel")));
        // Blank text gives an empty URL and not that of the current folder.
        QCOMPARE(pavo::app::recordingFolderUrl(QStringLiteral(" ")), QUrl());
        QCOMPARE(pavo::app::recordingFolderUrl(folder), QUrl::fromLocalFile(folder));
        // Unlike normalizedRecordingFolder(), this leaves a relative path that does not exist
        // relative.
        QCOMPARE(pavo::app::recordingFolderUrl(QStringLiteral("not-here")), QUrl::fromLocalFile(QStringLiteral("not-here")));
    }

    void writableFolders()
    {
        QTemporaryDir dir;
        QString error;
        // The two failures have different texts: an empty path is refused as such, while a path
        // below a regular file fails because no folder can be made there.
        QVERIFY(!pavo::app::validateWritableFolder(QString(), &error));
        QCOMPARE(error, QStringLiteral("경로가 비어 있습니다"));
        touch(dir.filePath(QStringLiteral("file")));
        QVERIFY(!pavo::app::validateWritableFolder(dir.filePath(QStringLiteral("file/below")), &error));
        QCOMPARE(error, QStringLiteral("폴더를 만들 수 없습니다"));
        const QString made = dir.filePath(QStringLiteral("new/folder"));
        // Missing parent folders are created too, and the error pointer may be null.
        QVERIFY(pavo::app::validateWritableFolder(made, nullptr));
        // Hidden files are included, so whatever the check may write to try out the folder has to
        // be gone again.
        QVERIFY(QDir(made).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
};

// The global recording folder and the slots' folders, stored through the
// settings store or, without one, in the INI settings.
class RecordingBaseFolderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns a function that opens a new QSettings on each call, one INI file per application
    // name. The folder is captured by value because the function outlives this call. When the
    // returned object is destroyed its changes are written out, so a later call sees them.
    RecordingBaseFolder::IniOpener iniIn(const QString &folder)
    {
        return [folder](const QString &application) {
            return std::make_unique<QSettings>(QDir(folder).filePath(application + QStringLiteral(".ini")),
                                               QSettings::IniFormat);
        };
    }
    // A null source means that there is nothing to tell the user, and it becomes an empty string
    // here. Placeholders such as %1 stay unfilled.
    static QString status(const RecordingBaseFolder::Result &result)
    {
        return result.status.source ? QString::fromUtf8(result.status.source) : QString();
    }

private slots:
    void setsTheFolder()
    {
        LocalSettingsStore store;
        RecordingBaseFolder folder(iniIn(m_dir.filePath(QStringLiteral("ini1"))));
        folder.setStore(&store);
        folder.load();
        // With nothing stored, load() settles on the default folder.
        QCOMPARE(folder.basePath(), pavo::app::defaultRecordingBasePath());

        // Created after load(), so it holds only what set() logs.
        pavo::test::LogCapture log;
        // A blank path is refused with a text of its own and is not logged. For a slot the same
        // input means a reset, see slotFolders().
        RecordingBaseFolder::Result result = folder.set(QStringLiteral("   "));
        QVERIFY(!result.ok);
        QCOMPARE(status(result), QStringLiteral("녹화 경로가 비어 있습니다"));
        QVERIFY(log.messages().isEmpty());

        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        // The URL form with its slash has to end up as a plain path in the store, and a change
        // logs exactly one message.
        result = folder.set(QUrl::fromLocalFile(chosen).toString() + QStringLiteral("/"));
        QVERIFY(result.ok && result.changed);
        QCOMPARE(status(result), QStringLiteral("녹화 경로가 변경되었습니다"));
        QCOMPARE(store.recordingBasePath(), chosen);
        QCOMPARE(folder.basePathUrl(), QUrl::fromLocalFile(chosen));
        QCOMPARE(log.messages(), QStringList{QStringLiteral("recording-base-path= ") + chosen});

        // Choosing the current folder again succeeds but reports no change, so callers have to
        // look at both flags.
        result = folder.set(chosen);
        QVERIFY(result.ok && !result.changed);
        QCOMPARE(status(result), QStringLiteral("녹화 경로가 설정되어 있습니다"));

        // Choosing the default stores nothing.
        result = folder.set(pavo::app::defaultRecordingBasePath());
        QVERIFY(result.ok && result.changed);
        // An empty value in the store stands for the default, while basePath() still returns the
        // real folder.
        QCOMPARE(store.recordingBasePath(), QString());
        QCOMPARE(folder.basePath(), pavo::app::defaultRecordingBasePath());

        const QString file = m_dir.filePath(QStringLiteral("a-file"));
        touch(file);
        // The folder cannot be made below a regular file, so set() fails with a different text
        // than for a blank path.
        result = folder.set(file + QStringLiteral("/x"));
        QVERIFY(!result.ok);
        QCOMPARE(status(result), QStringLiteral("녹화 경로 변경 실패"));
    }

    void loads_data()
    {
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<QString>("storeValue");
        QTest::addColumn<QString>("iniValue");
        QTest::addColumn<QString>("legacyValue");
        QTest::addColumn<QString>("expected");
        // Values are names below the test's temporary folder, completed by at(). All three sources
        // are filled here and the store wins; in the next row, without a store, the current INI
        // file wins over the legacy one.
        QTest::newRow("from the store") << true << "store" << "ini" << "legacy" << "store";
        QTest::newRow("from the INI file") << false << "" << "ini" << "legacy" << "ini";
        // With the store and the current INI file empty, the legacy value is used and also written
        // to the store.
        QTest::newRow("carried over from the earlier settings") << true << "" << "" << "legacy" << "legacy";
        // "a-file" is a regular file, so the folder below it cannot be made. load() then falls
        // back to the default and clears the stored value, in the store here and in the INI file
        // in the next row.
        QTest::newRow("unusable is forgotten") << true << "a-file/x" << "" << "" << "";
        QTest::newRow("unusable, no store") << false << "" << "a-file/x" << "" << "";
    }
    void loads()
    {
        QFETCH(bool, withStore);
        QFETCH(QString, storeValue);
        QFETCH(QString, iniValue);
        QFETCH(QString, legacyValue);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("a-file")));
        // An empty value stays empty and so means "not set". Otherwise it would turn into the
        // temporary folder itself.
        const auto at = [&](const QString &value) { return value.isEmpty() ? value : dir.filePath(value); };
        const QString iniFolder = dir.filePath(QStringLiteral("ini"));
        const RecordingBaseFolder::IniOpener opener = iniIn(iniFolder);
        // Empty values are written as well, so in some rows the key exists with an empty string,
        // which has to count as not set. Each QSettings is gone at the end of its statement,
        // before load() reads the file.
        opener(LocalSettingsStore::kApplicationName)->setValue(QStringLiteral("recording/basePath"), at(iniValue));
        opener(LocalSettingsStore::kLegacyApplicationName)->setValue(QStringLiteral("recording/basePath"), at(legacyValue));
        LocalSettingsStore store;
        store.setRecordingBasePath(at(storeValue));
        RecordingBaseFolder folder(opener);
        if (withStore)
            folder.setStore(&store);
        folder.load();
        QCOMPARE(folder.basePath(), expected.isEmpty() ? pavo::app::defaultRecordingBasePath() : at(expected));
        // Covers keeping, carrying over and forgetting: after load() the store holds the folder in
        // use, or nothing if that is the default.
        if (withStore)
            QCOMPARE(store.recordingBasePath(), at(expected));
        // An unusable folder has its key removed, not just set to an empty string.
        if (!withStore && expected.isEmpty())
            QVERIFY(!opener(LocalSettingsStore::kApplicationName)->contains(QStringLiteral("recording/basePath")));
        // Nothing above creates this folder, so load() must have made it.
        if (!expected.isEmpty())
            QVERIFY(QFileInfo(at(expected)).isDir());
    }

    void storesWithoutASettingsStore()
    {
        QTemporaryDir dir;
        const RecordingBaseFolder::IniOpener opener = iniIn(dir.filePath(QStringLiteral("ini")));
        RecordingBaseFolder folder(opener);
        // No store is set, so set() below writes to the INI file under the current application
        // name.
        folder.load();
        const QString chosen = dir.filePath(QStringLiteral("v"));
        QVERIFY(folder.set(chosen).changed);
        QCOMPARE(opener(LocalSettingsStore::kApplicationName)->value(QStringLiteral("recording/basePath")).toString(), chosen);
        // Going back to the default removes the key instead of writing the default path into it.
        QVERIFY(folder.set(pavo::app::defaultRecordingBasePath()).changed);
        QVERIFY(!opener(LocalSettingsStore::kApplicationName)->contains(QStringLiteral("recording/basePath")));
    }

    void slotFolders()
    {
        LocalSettingsStore store;
        RecordingBaseFolder folder(iniIn(m_dir.filePath(QStringLiteral("ini2"))));
        folder.setStore(&store);
        folder.load();
        // Slot 3 is refused because of its number, as the folder itself would be usable.
        QCOMPARE(status(folder.setForSlot(3, QStringLiteral("/tmp"))), QStringLiteral("잘못된 슬롯입니다"));
        QVERIFY(!folder.setForSlot(3, QStringLiteral("/tmp")).ok);
        // A slot without a folder of its own uses the global one.
        QCOMPARE(folder.basePathForSlot(2), folder.basePath());

        const QString slotFolder = m_dir.filePath(QStringLiteral("slot2"));
        RecordingBaseFolder::Result result = folder.setForSlot(2, slotFolder + QStringLiteral("/"));
        QVERIFY(result.ok && result.changed);
        // The text keeps its %1 and the slot number travels in args, so whoever shows it has to
        // fill it in.
        QCOMPARE(status(result), QStringLiteral("슬롯 %1 녹화 경로가 변경되었습니다"));
        QCOMPARE(result.status.args, QStringList{QStringLiteral("2")});
        QCOMPARE(folder.basePathForSlot(2), slotFolder);
        QCOMPARE(status(folder.setForSlot(2, slotFolder)), QStringLiteral("녹화 경로가 설정되어 있습니다"));

        // Blank text is not an error for a slot: it clears the slot's folder and reports the
        // reset.
        result = folder.setForSlot(2, QStringLiteral(" "));
        QVERIFY(result.ok);
        QCOMPARE(status(result), QStringLiteral("슬롯 %1 녹화 경로를 기본값으로 되돌렸습니다"));
        QCOMPARE(store.recordingSlotBasePath(2), QString());
        // Clearing an empty slot says nothing.
        QCOMPARE(status(folder.clearForSlot(2)), QString());

        // Folders of slots are kept only in the store. Without one the call fails and gives no
        // text, whereas the global folder falls back to the INI file.
        RecordingBaseFolder storeless(iniIn(m_dir.filePath(QStringLiteral("ini3"))));
        QVERIFY(!storeless.setForSlot(1, slotFolder).ok);
        QCOMPARE(status(storeless.setForSlot(1, slotFolder)), QString());
    }
};

// moc writes one output for the whole source file, so the single include below serves both
// classes.
PAVO_REGISTER_TEST(RecordingPathsTest);
PAVO_REGISTER_TEST(RecordingBaseFolderTest);

#include "tst_recordingpaths.moc"
