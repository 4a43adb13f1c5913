#pragma once

#include <QDateTime>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

// Where recordings go and what they are called: the global recording base
// folder (tested, persisted, restored), the per-slot folders, and the path of
// each new recording. GUI thread; the functions touch the file system
// synchronously.
namespace pavo::app {

class LocalSettingsStore;

// The user's Movies folder (else the application's local data folder, else
// home) with "PAVO/Recordings" below it.
QString defaultRecordingBasePath();

// A camera name as one folder name: no control characters, none of
// " * / : < > ? \ |, no trailing dots or blanks, at most 48 code units;
// "camera" when nothing is left.
QString sanitizedCameraFolderName(const QString &name);

// folder/baseName.mp4, or the first free "-N" name. A name is taken while
// its video or its ".part" staging file exists, so two recordings started in
// the same second (record-all, two cameras whose names sanitise alike) get
// two names.
QString uniqueRecordingFilePath(const QString &folder, const QString &baseName);

// Creates the folder when missing and writes a probe file into it. On
// failure error gets the (translated) reason.
bool validateWritableFolder(const QString &path, QString *error);

// Trimmed; a file URL becomes its local path; then absolute and cleaned.
QString normalizedRecordingFolder(const QString &path);
// Empty for a blank path; otherwise a file URL of the path, made absolute
// when it exists or already is.
QUrl recordingFolderUrl(const QString &path);

// All five of "flip", "mirror", "focus", "shading" and "sense".
bool hasImageSettingsKeys(const QVariantMap &settings);
// "Flip-On_Mirror-Off_FocusAssist-On_Shading-3_Sense-5" (ShowGrid for a
// wireless camera); empty without all five keys.
QString imageSettingsLabel(const QString &cameraType, const QVariantMap &settings);

// The camera settings service's cached image settings of a camera; empty
// when there is no such service.
using CachedImageSettings = std::function<QVariantMap(const QString &cameraId, const QString &registeredCameraId)>;

// The full path of a new recording of cameraId: base / camera folder / day /
// type_stamp[_tag].mp4. activeRecord is the camera's ActiveCameraRecord, empty
// when it is not active. The day folder is created.
QString buildRecordingOutputPath(const QString &cameraId, const QVariantMap &activeRecord, const QString &basePath,
                                 const LocalSettingsStore *store, const CachedImageSettings &cachedImageSettings,
                                 const QDateTime &now = QDateTime::currentDateTime());

// What an operation on the folders tells the operator: a source text of
// the translation context "pavo::app::CameraManager" (null for none) with
// its arguments, for the camera manager's status line.
struct RecordingStatusText
{
    const char *source = nullptr;
    QStringList args;
};

// The global recording base folder and the per-slot folders.
class RecordingBaseFolder
{
public:
    using IniOpener = std::function<std::unique_ptr<QSettings>(const QString &application)>;

    // ini opens the INI settings of organisation "PAVO" for an application
    // name; the default opens the user's.
    explicit RecordingBaseFolder(IniOpener ini = {});

    void setStore(LocalSettingsStore *store) { m_store = store; }
    // Empty until load(); afterwards an accepted folder or the default.
    QString folder() const { return m_folder; }
    QString basePath() const;
    QUrl basePathUrl() const { return recordingFolderUrl(basePath()); }
    QString basePathForSlot(int slotIndex) const;

    // Restores the stored folder when it is still writable, else forgets it
    // and uses the default. Emits nothing.
    void load();

    struct Result
    {
        bool ok = false;
        bool changed = false;
        RecordingStatusText status;
    };
    Result set(const QString &path);
    Result setForSlot(int slotIndex, const QString &path);
    Result clearForSlot(int slotIndex);

private:
    void persist();
    std::unique_ptr<QSettings> ini(const QString &application) const;

    IniOpener m_ini;
    LocalSettingsStore *m_store = nullptr;
    QString m_folder;
};

} // namespace pavo::app
