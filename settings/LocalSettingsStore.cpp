/*
 * Holds the application's settings in one SettingsData, m_data, and keeps two copies on disk: the
 * INI store and the settings.json mirror. load reads the INI store, turns to the mirror when that
 * store is empty, normalises the result and then emits the change signals. As a rule a setter
 * normalises its input, returns early if nothing changes, emits a signal and calls saveIfLoaded,
 * which rewrites both files; until load or save has run, it changes memory only. The same object
 * installs the translation catalogue and publishes a status text for load, save and catalogue
 * failures.
 */
#include "LocalSettingsStore.h"

#include "AppFolders.h"
#include "IniSettingsFormat.h"
#include "JsonSettingsFormat.h"
#include "LogValue.h"
#include "RecordingOutputProfile.h"
#include "RecordingPreferences.h"
#include "SettingsMigration.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>

namespace pavo::app {
namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction; the lookup happens later in translated.
// Both must name the context QObject, or the catalogue entry is not found.
const char *const kSaveFailedText = QT_TRANSLATE_NOOP("QObject", "설정을 저장하지 못했습니다.");

QString translated(const char *source)
{
    return QCoreApplication::translate("QObject", source);
}


// The folders searched for a catalogue, first match wins. The current
// working folder is not among them: a catalogue dropped wherever the
// application happens to be started must not change what it shows.
QStringList translationSearchDirectories()
{
    // The folders on disk come before the compiled-in resources, so an installed catalogue
    // overrides a built-in one.
    const QString exeDir = QCoreApplication::applicationDirPath();
    return {exeDir + QStringLiteral("/translations"), QDir(exeDir).filePath(QStringLiteral("../translations")),
            QStringLiteral(":/i18n"), QStringLiteral(":/translations")};
}

// Both files may hold the camera Wi-Fi password an operator set: only the
// user may read them.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// QSettings gives the file it writes the permissions of the one it
// replaces, and a new one those of the umask: narrow the file there is,
// or create it empty and narrow, before the store is written, so that it
// is never on disk readable by others.
void prepareOwnerOnlyFile(const QString &path)
{
    if (QFileInfo::exists(path)) {
        QFile::setPermissions(path, kOwnerOnly);
        return;
    }
    // The folder must exist before the file can be created in it. NewOnly makes open fail instead
    // of truncating a file that appeared since the test above, and the QFile destructor closes the
    // new, empty file.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly);
}

} // namespace

// Each call makes a new store object that the caller owns; its destructor flushes pending changes.
// Loading and saving each open their own, so none is kept between them.
std::unique_ptr<QSettings> LocalSettingsStore::openIniStore(const QString &application)
{
    // The default format: native (an INI file below the user configuration
    // folder) unless start-up moved the INI files into a test folder.
    return std::make_unique<QSettings>(QSettings::defaultFormat(), QSettings::UserScope,
                                       QStringLiteral("PAVO"), application);
}

LocalSettingsStore::LocalSettingsStore(QObject *parent)
    : QObject(parent)
{
}

// Uninstalls the translator while this object is still whole. It is also a QObject child and would
// otherwise go only later, with the base class.
LocalSettingsStore::~LocalSettingsStore()
{
    removeTranslator();
}

QStringList LocalSettingsStore::availableLanguages() const
{
    return {QStringLiteral("ko"), QStringLiteral("en"), QStringLiteral("ja")};
}

QString LocalSettingsStore::recordingQualityPreset() const
{
    // Answers for the selected slot, so the value can change without its setter being called;
    // setSelectedSlotId watches for that.
    return recordingprefs::encodingQualityForSlot(m_data, m_data.selectedSlotIndex());
}

QString LocalSettingsStore::recordingOutputProfile() const
{
    return recordingprefs::outputProfileForSlot(m_data, m_data.selectedSlotIndex());
}

// Before load, m_data does not yet hold what is on disk, and writing it would replace the
// operator's settings. Setters therefore come through here and do not call save themselves.
void LocalSettingsStore::saveIfLoaded()
{
    if (m_loaded)
        save();
}

// Callers normalise or trim first where the setting calls for it, so two spellings of one value
// compare equal and cause neither a signal nor a disk write. True means the field was changed.
bool LocalSettingsStore::setIfDifferent(QString &field, const QString &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// Stores and announces the choice but loads no catalogue; setLanguageAndRetranslate and
// applyCurrentLanguage do that.
void LocalSettingsStore::setLanguage(const QString &language)
{
    if (!setIfDifferent(m_data.language, normalizeLanguage(language)))
        return;
    emit languageChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setRecordingBasePath(const QString &path)
{
    if (!setIfDifferent(m_data.recordingBasePath, path.trimmed()))
        return;
    emit recordingBasePathChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setRecordingQualityPreset(const QString &preset)
{
    // The preset belongs to the selected slot, so this changes that slot's entry and leaves the
    // other slots as they are.
    setRecordingEncodingQualityForSlot(selectedSlotIndex(), preset);
}

void LocalSettingsStore::setRecordingOutputProfile(const QString &profileId)
{
    setRecordingOutputProfileForSlot(selectedSlotIndex(), profileId);
}

void LocalSettingsStore::setLayoutMode(const QString &mode)
{
    if (!setIfDifferent(m_data.layoutMode, normalizeLayoutMode(mode)))
        return;
    // The slot list is brought in line with the new mode before layoutChanged, so a listener does
    // not see the new mode with slots still set for the old one.
    m_data.normalizeLayoutAndSlots();
    emit layoutChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setSelectedSlotId(const QString &slotId)
{
    if (slotId == m_data.selectedSlotId)
        return;
    // Both getters answer for the selected slot, so the old values must be taken before the id
    // changes. Moving between two slots that both record 1080p30 at different quality emits
    // selectionChanged and recordingQualityPresetChanged, but not recordingOutputProfileChanged.
    const QString profileBefore = recordingOutputProfile();
    const QString qualityBefore = recordingQualityPreset();
    m_data.selectedSlotId = slotId;
    recordingprefs::syncGlobal(m_data);
    emit selectionChanged();
    if (recordingOutputProfile() != profileBefore)
        emit recordingOutputProfileChanged();
    if (recordingQualityPreset() != qualityBefore)
        emit recordingQualityPresetChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setSelectedRegisteredCameraId(const QString &registeredCameraId)
{
    if (!setIfDifferent(m_data.selectedRegisteredCameraId, registeredCameraId))
        return;
    emit selectionChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setLeftPanelCollapsed(bool collapsed)
{
    if (m_data.leftPanelCollapsed == collapsed)
        return;
    m_data.leftPanelCollapsed = collapsed;
    emit leftPanelCollapsedChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setLastRegisterConnectionType(const QString &connectionType)
{
    if (!setIfDifferent(m_data.lastRegisterConnectionType, normalizeConnectionType(connectionType)))
        return;
    emit lastRegisterPrefsChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setLastRegisterCameraModel(const QString &cameraModel)
{
    if (!setIfDifferent(m_data.lastRegisterCameraModel, normalizeRegisterCameraModel(cameraModel)))
        return;
    emit lastRegisterPrefsChanged();
    saveIfLoaded();
}

// Compares both values before storing either, so changing the pair costs one signal and one save;
// the two single setters would cost two of each.
void LocalSettingsStore::setLastRegisterPrefs(const QString &connectionType, const QString &cameraModel)
{
    const QString type = normalizeConnectionType(connectionType);
    const QString model = normalizeRegisterCameraModel(cameraModel);
    if (type == m_data.lastRegisterConnectionType && model == m_data.lastRegisterCameraModel)
        return;
    m_data.lastRegisterConnectionType = type;
    m_data.lastRegisterCameraModel = model;
    emit lastRegisterPrefsChanged();
    saveIfLoaded();
}

// --- recording preferences -------------------------------------------------

QString LocalSettingsStore::recordingSlotBasePath(int slotIndex) const
{
    return recordingprefs::slotBasePath(m_data, slotIndex);
}

// Paths are keyed by the slot number as text, so slot 2 lives under "2". A blank path removes the
// entry instead of storing an empty one, which is what clearRecordingSlotBasePath relies on.
void LocalSettingsStore::setRecordingSlotBasePath(int slotIndex, const QString &path)
{
    if (!isValidSlotIndex(slotIndex))
        return;
    const QString trimmed = path.trimmed();
    if (trimmed == recordingSlotBasePath(slotIndex))
        return;
    if (trimmed.isEmpty())
        m_data.recordingSlotBasePaths.remove(QString::number(slotIndex));
    else
        m_data.recordingSlotBasePaths.insert(QString::number(slotIndex), trimmed);
    emit recordingSlotBasePathsChanged();
    saveIfLoaded();
}

void LocalSettingsStore::clearRecordingSlotBasePath(int slotIndex)
{
    setRecordingSlotBasePath(slotIndex, QString());
}

QString LocalSettingsStore::recordingOutputProfileForSlot(int slotIndex) const
{
    return recordingprefs::outputProfileForSlot(m_data, slotIndex);
}

void LocalSettingsStore::setRecordingOutputProfileForSlot(int slotIndex, const QString &profileId)
{
    if (!isValidSlotIndex(slotIndex))
        return;
    const QString profile = normalizeOutputProfileId(profileId);
    // Compares with what the slot answers now, whether or not it has an entry of its own; an equal
    // choice adds no entry.
    if (profile == recordingOutputProfileForSlot(slotIndex))
        return;
    m_data.recordingSlotOutputProfiles.insert(QString::number(slotIndex), profile);
    // m_data.recordingOutputProfile is the global copy of the selected slot's profile and must
    // move with it. For another slot only recordingSlotPrefsChanged is emitted, since the profile
    // shown for the selection stays the same.
    const bool selected = slotIndex == selectedSlotIndex();
    if (selected) {
        m_data.recordingOutputProfile = profile;
        emit recordingOutputProfileChanged();
    }
    emit recordingSlotPrefsChanged();
    saveIfLoaded();
}

bool LocalSettingsStore::hasRecordingOutputProfileForCamera(const QString &registeredCameraId) const
{
    return recordingprefs::hasOutputProfileForCamera(m_data, registeredCameraId);
}

QString LocalSettingsStore::recordingOutputProfileForCamera(const QString &registeredCameraId) const
{
    return recordingprefs::outputProfileForCamera(m_data, registeredCameraId);
}

void LocalSettingsStore::setRecordingOutputProfileForCamera(const QString &registeredCameraId,
                                                            const QString &profileId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return;
    const QString profile = normalizeOutputProfileId(profileId);
    // Asks for an entry of the camera's own before comparing values. Otherwise a first explicit
    // choice that equals the answer given without an entry would not be stored.
    if (hasRecordingOutputProfileForCamera(id) && profile == recordingOutputProfileForCamera(id))
        return;
    m_data.recordingCameraOutputProfiles.insert(id, profile);
    emit recordingSlotPrefsChanged();
    emit recordingOutputProfileChanged();
    saveIfLoaded();
}

QString LocalSettingsStore::recordingEncodingQualityForSlot(int slotIndex) const
{
    return recordingprefs::encodingQualityForSlot(m_data, slotIndex);
}

// The quality counterpart of setRecordingOutputProfileForSlot; here the global copy is
// m_data.recordingQualityPreset.
void LocalSettingsStore::setRecordingEncodingQualityForSlot(int slotIndex, const QString &preset)
{
    if (!isValidSlotIndex(slotIndex))
        return;
    const QString quality = normalizeQualityPreset(preset);
    if (quality == recordingEncodingQualityForSlot(slotIndex))
        return;
    m_data.recordingSlotEncodingQuality.insert(QString::number(slotIndex), quality);
    if (slotIndex == selectedSlotIndex()) {
        m_data.recordingQualityPreset = quality;
        emit recordingQualityPresetChanged();
    }
    emit recordingSlotPrefsChanged();
    saveIfLoaded();
}

bool LocalSettingsStore::hasRecordingEncodingQualityForCamera(const QString &registeredCameraId) const
{
    return recordingprefs::hasEncodingQualityForCamera(m_data, registeredCameraId);
}

QString LocalSettingsStore::recordingEncodingQualityForCamera(const QString &registeredCameraId) const
{
    return recordingprefs::encodingQualityForCamera(m_data, registeredCameraId);
}

void LocalSettingsStore::setRecordingEncodingQualityForCamera(const QString &registeredCameraId,
                                                              const QString &preset)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty())
        return;
    const QString quality = normalizeQualityPreset(preset);
    // As with the output profile, an entry of the camera's own must exist before equal values
    // count as no change.
    if (hasRecordingEncodingQualityForCamera(id) && quality == recordingEncodingQualityForCamera(id))
        return;
    m_data.recordingCameraEncodingQuality.insert(id, quality);
    emit recordingSlotPrefsChanged();
    emit recordingQualityPresetChanged();
    saveIfLoaded();
}

// --- operations for the other services ---------------------------------------

void LocalSettingsStore::setStatusMessage(const QString &text)
{
    // Repeating the same text emits nothing, so two failures in one save notify listeners once.
    // The text is not part of m_data and is not saved.
    if (m_statusMessage == text)
        return;
    m_statusMessage = text;
    emit statusChanged();
}

// With a null engine setLanguageAndRetranslate still swaps the catalogue, but it has no QML
// bindings to refresh.
void LocalSettingsStore::setQmlEngine(QQmlEngine *engine)
{
    m_engine = engine;
}

// Takes mode and slots together so that they are normalised as a pair. Setting the mode first and
// the slots afterwards would normalise the old slots against the new mode and save twice.
void LocalSettingsStore::setLayout(const QString &mode, const QVariantList &assignments)
{
    m_data.layoutMode = normalizeLayoutMode(mode);
    m_data.layoutSlots = assignments;
    m_data.normalizeLayoutAndSlots();
    emit layoutChanged();
    saveIfLoaded();
}

// There is no comparison with the present list: each call emits layoutChanged and, once loaded,
// saves.
void LocalSettingsStore::setLayoutSlots(const QVariantList &assignments)
{
    m_data.layoutSlots = assignments;
    m_data.normalizeLayoutAndSlots();
    emit layoutChanged();
    saveIfLoaded();
}

void LocalSettingsStore::setRegisteredCameras(const QVariantList &records)
{
    m_data.registeredCameras = records;
    // The same step the readers apply to stored cameras, so records from a caller and from disk
    // end up alike before listeners see them.
    ensurePhysicalUnitIdKeys(m_data.registeredCameras);
    emit camerasChanged();
    saveIfLoaded();
}

// map must be one of the maps inside m_data, since the save that follows writes m_data. The whole
// entry is replaced, not merged, and no signal is emitted. An empty id is ignored.
void LocalSettingsStore::setPerCameraEntry(QVariantMap &map, const QString &registeredCameraId,
                                           const QVariantMap &value)
{
    if (registeredCameraId.isEmpty())
        return;
    map.insert(registeredCameraId, value);
    saveIfLoaded();
}

// An id without an entry returns early, which spares rewriting both files for nothing.
void LocalSettingsStore::removePerCameraEntry(QVariantMap &map, const QString &registeredCameraId)
{
    if (registeredCameraId.isEmpty() || !map.contains(registeredCameraId))
        return;
    map.remove(registeredCameraId);
    saveIfLoaded();
}

// An empty or unknown id gives an empty map, so callers need no separate existence test.
QVariantMap LocalSettingsStore::formatForCamera(const QString &registeredCameraId) const
{
    return registeredCameraId.isEmpty() ? QVariantMap() : m_data.cameraFormats.value(registeredCameraId).toMap();
}

void LocalSettingsStore::setFormatForCamera(const QString &registeredCameraId, const QVariantMap &format)
{
    setPerCameraEntry(m_data.cameraFormats, registeredCameraId, format);
}

void LocalSettingsStore::removeFormatForCamera(const QString &registeredCameraId)
{
    removePerCameraEntry(m_data.cameraFormats, registeredCameraId);
}

QVariantMap LocalSettingsStore::previewOutputForCamera(const QString &registeredCameraId) const
{
    return registeredCameraId.isEmpty() ? QVariantMap() : m_data.previewOutputs.value(registeredCameraId).toMap();
}

void LocalSettingsStore::setPreviewOutputForCamera(const QString &registeredCameraId, const QVariantMap &setting)
{
    // Works on a copy to fill in what the caller left blank: an empty setting is stored as
    // resolutionPreset "source" and fpsPreset "source_fps". Other members pass through as they
    // are.
    QVariantMap stored = setting;
    if (stored.value(QStringLiteral("resolutionPreset")).toString().isEmpty())
        stored.insert(QStringLiteral("resolutionPreset"), QStringLiteral("source"));
    if (stored.value(QStringLiteral("fpsPreset")).toString().isEmpty())
        stored.insert(QStringLiteral("fpsPreset"), QStringLiteral("source_fps"));
    setPerCameraEntry(m_data.previewOutputs, registeredCameraId, stored);
}

QVariantMap LocalSettingsStore::wiredImageSettingsForCamera(const QString &registeredCameraId) const
{
    return registeredCameraId.isEmpty() ? QVariantMap()
                                        : m_data.wiredImageSettings.value(registeredCameraId).toMap();
}

void LocalSettingsStore::setWiredImageSettingsForCamera(const QString &registeredCameraId,
                                                        const QVariantMap &settings)
{
    setPerCameraEntry(m_data.wiredImageSettings, registeredCameraId, settings);
}

void LocalSettingsStore::removeWiredImageSettingsForCamera(const QString &registeredCameraId)
{
    removePerCameraEntry(m_data.wiredImageSettings, registeredCameraId);
}

void LocalSettingsStore::clearWiredImageSettings()
{
    if (m_data.wiredImageSettings.isEmpty())
        return;
    m_data.wiredImageSettings.clear();
    saveIfLoaded();
}

// Records which network a camera is to be rejoined on. A blank network name means there is nothing
// to rejoin and clears the record instead.
void LocalSettingsStore::setPendingWifiRejoin(const QString &registeredCameraId, const QString &targetSsid)
{
    const QString id = registeredCameraId.trimmed();
    const QString ssid = targetSsid.trimmed();
    if (ssid.isEmpty()) {
        clearPendingWifiRejoin();
        return;
    }
    const QVariantMap rejoin{{QStringLiteral("registeredCameraId"), id},
                             {QStringLiteral("targetSsid"), ssid},
                             {QStringLiteral("createdAt"),
                              QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
    // createdAt has a resolution of one second and takes part in the comparison. The same camera
    // and network asked for twice within a second is stored once; a second later it counts as new
    // and refreshes the time.
    if (rejoin == m_data.pendingWifiRejoin)
        return;
    m_data.pendingWifiRejoin = rejoin;
    emit pendingWifiRejoinChanged();
    saveIfLoaded();
}

// Only the network name decides; a record without one does not count as pending, though
// clearPendingWifiRejoin still removes it.
bool LocalSettingsStore::hasPendingWifiRejoin() const
{
    return !m_data.pendingWifiRejoin.value(QStringLiteral("targetSsid")).toString().trimmed().isEmpty();
}

void LocalSettingsStore::clearPendingWifiRejoin()
{
    if (m_data.pendingWifiRejoin.isEmpty())
        return;
    m_data.pendingWifiRejoin.clear();
    emit pendingWifiRejoinChanged();
    saveIfLoaded();
}

// Clears the record only if it belongs to this camera, so handling one camera cannot cancel a
// rejoin that waits for another.
void LocalSettingsStore::clearPendingWifiRejoinForCamera(const QString &registeredCameraId)
{
    const QString id = registeredCameraId.trimmed();
    if (id.isEmpty() || !hasPendingWifiRejoin()
        || m_data.pendingWifiRejoin.value(QStringLiteral("registeredCameraId")).toString() != id)
        return;
    clearPendingWifiRejoin();
}

// --- persistence ---------------------------------------------------------------

QString LocalSettingsStore::settingsJsonPath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("settings.json"));
}

// Reads the settings in a fixed order: INI store, then mirror, then defaults. Signals wait until
// data is normalised and any due save is done, so listeners see the final state.
void LocalSettingsStore::load()
{
    m_needsSave = false;
    appDataDir(); // moves what lies under the older product folder into place first
    const QString wifiPasswordBefore = m_data.defaultWifiPassword;

    // loadFromQSettings fails only when the INI store is empty and a mirror exists, so the mirror
    // is opened in just that case. A first start with neither counts as loaded.
    bool ok = loadFromQSettings();
    if (!ok)
        ok = loadFromJsonFile();
    if (ok) {
        setStatusMessage(QString());
    } else {
        // Must come before any save: once defaults are in m_data, writing the mirror would replace
        // the file that could not be read.
        moveUnreadableJsonAside();
        m_data.resetToDefaults();
        setStatusMessage(translated(QT_TRANSLATE_NOOP("QObject", "설정을 불러오지 못해 기본값으로 시작합니다.")));
    }
    m_data.normalizeLayoutAndSlots();
    m_needsSave |= recordingprefs::normalizeSlotRecordingPrefs(m_data, m_data.recordingOutputProfile,
                                                               m_data.recordingQualityPreset);
    m_needsSave |= recordingprefs::seedCameraRecordingPrefsFromSlots(m_data);
    // From here on setters write to disk. It is set even when no save is due, as otherwise later
    // changes would stay in memory.
    m_loaded = true;
    if (m_needsSave) {
        save();
        m_needsSave = false;
    }

    // These signals go out whether or not a value changed, so that bindings made before load pick
    // up everything. The password signal alone depends on a comparison with the value held before.
    emit languageChanged();
    emit recordingBasePathChanged();
    emit recordingSlotBasePathsChanged();
    emit recordingQualityPresetChanged();
    emit recordingOutputProfileChanged();
    emit layoutChanged();
    emit selectionChanged();
    emit camerasChanged();
    emit leftPanelCollapsedChanged();
    emit lastRegisterPrefsChanged();
    if (m_data.defaultWifiPassword != wifiPasswordBefore)
        emit defaultWifiPasswordChanged();
}

void LocalSettingsStore::moveUnreadableJsonAside()
{
    const QString path = settingsJsonPath();
    if (!QFileInfo::exists(path))
        return;
    // The unreadable mirror may be the only copy of the operator's cameras:
    // keep it under another name before the defaults are written.
    const QString aside = path + QStringLiteral(".unreadable-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // QFile::rename does not overwrite, so if a file of that name exists the rename fails and the
    // branch below applies.
    if (QFile::rename(path, aside)) {
        qWarning().noquote() << logParts({QStringLiteral("settings-json-unreadable action=moved-aside path="),
                                          sanitizeLogValue(aside)});
        return;
    }
    // The file could not be moved, so saveToJsonFile returns early while this flag is set and
    // leaves it untouched. The INI store is still written.
    m_jsonWriteBlocked = true;
    qWarning().noquote() << logParts({QStringLiteral("settings-json-unreadable action=kept-unwritten path="),
                                      sanitizeLogValue(path)});
}

// Writes both files, the second even if the first failed, so one of them may still hold the
// current settings. Calling it directly also ends the memory-only phase, as load does.
void LocalSettingsStore::save()
{
    m_loaded = true;
    m_data.normalizeLayoutAndSlots();
    m_saveFailed = false;
    saveToQSettings();
    saveToJsonFile();
    // A later save that goes through takes back the failure text, and only
    // that text: the load and catalogue messages share the field.
    if (!m_saveFailed && !m_saveFailureMessage.isEmpty()) {
        // The text is compared with the copy kept when the failure was shown, not with a new
        // translation, which could differ after a change of language.
        if (m_statusMessage == m_saveFailureMessage)
            setStatusMessage(QString());
        m_saveFailureMessage.clear();
    }
}

bool LocalSettingsStore::loadFromQSettings()
{
    auto ini = openIniStore(kApplicationName);
    {
        auto legacy = openIniStore(kLegacyApplicationName);
        // Runs before the read, so that read works on the store as this call left it. The inner
        // block closes the legacy store as soon as it is done with.
        if (absorbLegacySettingsStore(*ini, *legacy))
            m_needsSave = true;
    }
    // An empty store without a mirror is a first start and succeeds with the defaults read has
    // filled in; an empty store beside a mirror returns false, which sends load to the mirror.
    if (IniSettingsFormat::read(*ini, m_data, &m_needsSave) == IniSettingsFormat::ReadResult::EmptyStore)
        return !QFileInfo::exists(settingsJsonPath());
    return true;
}

void LocalSettingsStore::saveToQSettings()
{
    auto ini = openIniStore(kApplicationName);
    // setValue works in memory until sync, so narrowing the permissions here comes before the
    // values reach the disk.
    prepareOwnerOnlyFile(ini->fileName());
    IniSettingsFormat::write(*ini, m_data);
    ini->sync();
    // sync returns nothing, so the outcome has to be taken from status, which is either NoError,
    // AccessError or FormatError.
    if (ini->status() != QSettings::NoError)
        reportSaveFailure(ini->fileName(), ini->status() == QSettings::AccessError
                                               ? QStringLiteral("access-error")
                                               : QStringLiteral("format-error"));
}

bool LocalSettingsStore::loadFromJsonFile()
{
    QFile file(settingsJsonPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Text that does not parse gives a null document and a top-level array is not an object, so
    // both fail here. m_data has not been touched by then.
    if (!document.isObject())
        return false;
    JsonSettingsFormat::read(document.object(), m_data, &m_needsSave);
    return true;
}

void LocalSettingsStore::saveToJsonFile()
{
    if (m_jsonWriteBlocked)
        return;
    const QString path = settingsJsonPath();
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile writes to a temporary file and replaces the real one only in commit, so an
    // interrupted save leaves the former mirror intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        reportSaveFailure(path, file.errorString());
        return;
    }
    // On the temporary file, before anything is written into it.
    file.setPermissions(kOwnerOnly);
    file.write(QJsonDocument(JsonSettingsFormat::write(m_data)).toJson(QJsonDocument::Indented));
    // commit also returns false when an earlier write failed, so the write above needs no check of
    // its own.
    if (!file.commit())
        reportSaveFailure(path, file.errorString());
}

// Logs the cause, while the operator sees one general text. m_saveFailed tells save that this
// round failed, and the kept message lets a later good save take back exactly that text.
void LocalSettingsStore::reportSaveFailure(const QString &file, const QString &reason)
{
    qWarning().noquote() << logParts({QStringLiteral("settings-save-failed file="), sanitizeLogValue(file),
                                      QStringLiteral("reason="), sanitizeLogValue(reason)});
    m_saveFailed = true;
    m_saveFailureMessage = translated(kSaveFailedText);
    setStatusMessage(m_saveFailureMessage);
}

// --- language ------------------------------------------------------------------

void LocalSettingsStore::removeTranslator()
{
    if (!m_translator)
        return;
    // Uninstalled before it is deleted, so the application holds no dangling translator. Nulling
    // the pointer makes a second call harmless, for instance from the destructor.
    QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
    m_translator = nullptr;
}

// Loads the catalogue for the stored language without saving or refreshing QML. The result is not
// passed on; a failure shows in the status text.
void LocalSettingsStore::applyCurrentLanguage()
{
    installTranslation(m_data.language);
}

bool LocalSettingsStore::installTranslation(const QString &code)
{
    const QString lang = normalizeLanguage(code);
    // The old catalogue goes first, so if no new one loads the texts fall back to the source
    // language instead of staying in the previous one.
    removeTranslator();
    auto *translator = new QTranslator(this);
    // Both names are tried in one folder before the next folder. For "en" that is
    // pavocameramanager_en.qm, then en.qm, in translations beside the program, then the same pair
    // in ../translations, and so on.
    const QStringList names{QStringLiteral("pavocameramanager_") + lang + QStringLiteral(".qm"),
                            lang + QStringLiteral(".qm")};
    bool anyOpened = false;
    bool loaded = false;
    for (const QString &directory : translationSearchDirectories()) {
        for (const QString &name : names) {
            const QString path = QDir(directory).filePath(name);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Tells a catalogue that was found but did not load, already logged below, from one
            // that was not found, which gets its own warning after the loop.
            anyOpened = true;
            // The bytes serve only the size and checksum in the log line; load reads the file
            // again by its path.
            const QByteArray bytes = file.readAll();
            const QString digest =
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            loaded = translator->load(path);
            qInfo().noquote() << QStringLiteral("translation-load language=%1 source=%2 resource=%3 size=%4 sha256=%5 loaded=%6")
                                     .arg(lang,
                                          directory.startsWith(QLatin1Char(':')) ? QStringLiteral("qrc")
                                                                                 : QStringLiteral("install-dir"),
                                          name, QString::number(bytes.size()), digest,
                                          loaded ? QStringLiteral("true") : QStringLiteral("false"));
            if (loaded)
                break;
        }
        if (loaded)
            break;
    }

    if (loaded) {
        QCoreApplication::installTranslator(translator);
        m_translator = translator;
        return true;
    }
    if (!anyOpened)
        qWarning().noquote() << QStringLiteral("translation-load language=%1 source=none resource=pavocameramanager_%1.qm "
                                               "size=0 sha256=unavailable loaded=false")
                                    .arg(lang);
    delete translator;
    // The source texts are Korean, so "ko" is complete without a catalogue and still counts as
    // success.
    if (lang == QLatin1String("ko"))
        return true;
    setStatusMessage(translated(QT_TRANSLATE_NOOP("QObject", "번역 파일을 찾지 못했습니다: %1")).arg(lang));
    return false;
}

// Switches the language at run time. The choice is stored and saved even if no catalogue loads;
// the return value tells whether one did, or whether none is needed. The catalogue is installed
// again even when the language is unchanged.
bool LocalSettingsStore::setLanguageAndRetranslate(const QString &code)
{
    const QString lang = normalizeLanguage(code);
    const bool changed = setIfDifferent(m_data.language, lang);
    const bool ok = installTranslation(m_data.language);
    // Has to follow installTranslation, because the bindings are evaluated again with whatever
    // translator is installed at that moment.
    if (m_engine)
        m_engine->retranslate();
    if (changed)
        emit languageChanged();
    saveIfLoaded();
    // On failure the text set by installTranslation must stay visible, so the status is cleared
    // only on success.
    if (ok)
        setStatusMessage(QString());
    return ok;
}

} // namespace pavo::app
