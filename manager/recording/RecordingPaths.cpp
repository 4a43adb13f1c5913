/*
 * Chooses and remembers the folders recordings go to and builds the path of each new file.
 * RecordingBaseFolder holds the global folder in m_folder and loads and saves it through the
 * settings store, or through INI settings when no store is set; slot folders live in the store
 * alone. A folder given to set() or setForSlot() is normalised, tested with a real write, and only
 * then kept. buildRecordingOutputPath() takes a base path from its caller and adds camera folder,
 * day folder and file name. setStore() must come before load() for the stored value to be used.
 */
#include "RecordingPaths.h"

#include "CameraManagerLog.h"
#include "LocalSettingsStore.h"
#include "RecordingFiles.h"
#include "WiredSettingsMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace pavo::app {

namespace {

constexpr int kMaxFolderNameLength = 48;
const char *const kContext = "pavo::app::CameraManager";
const QString kBasePathKey = QStringLiteral("recording/basePath");

// Looks up at run time a text that QT_TRANSLATE_NOOP only marked; both must name the same context,
// or the source text comes back untranslated.
QString translated(const char *source)
{
    return QCoreApplication::translate(kContext, source);
}

QString withoutTrailingDotsAndBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
    return text;
}

QString cleaned(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Only slots 1 and 2 can have a folder of their own; any other index falls back to the global
// folder or is refused, depending on the caller.
bool isSlot(int slotIndex)
{
    return slotIndex == 1 || slotIndex == 2;
}

} // namespace

// Only computes the path; the folder itself is created later, by validateWritableFolder() or with
// the day folder of a recording.
QString defaultRecordingBasePath()
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (root.isEmpty())
        root = QDir::homePath();
    return QDir(root).filePath(QStringLiteral("PAVO/Recordings"));
}

// Dropping separators and trailing dots keeps the result a single folder level: "a/b" becomes
// "ab", and ".." becomes empty and so "camera".
QString sanitizedCameraFolderName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    QString out;
    for (const QChar c : name.trimmed()) {
        if (c.unicode() >= 0x20 && !forbidden.contains(c))
            out += c;
    }
    out = withoutTrailingDotsAndBlanks(out);
    // The cut can expose a new trailing dot or blank, so the end is trimmed again: with 47
    // letters, a blank and more text, the first 48 units end in the blank and 47 remain.
    if (out.size() > kMaxFolderNameLength)
        out = withoutTrailingDotsAndBlanks(out.left(kMaxFolderNameLength));
    return out.isEmpty() ? QStringLiteral("camera") : out;
}

QString uniqueRecordingFilePath(const QString &folder, const QString &baseName)
{
    return firstFreeRecordingPath(folder, baseName);
}

// Tests by really writing, since permission bits alone do not tell whether a write will succeed. A
// folder created here stays, even when the probe then fails. The error pointer may be null.
bool validateWritableFolder(const QString &path, QString *error)
{
    const auto fail = [error](const char *text) {
        if (error)
            *error = translated(text);
        return false;
    };
    if (path.isEmpty())
        return fail(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "경로가 비어 있습니다"));
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return fail(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "폴더를 만들 수 없습니다"));
    const QString probe = QDir(path).filePath(
        QStringLiteral(".pavo_write_probe_%1").arg(QDateTime::currentMSecsSinceEpoch()));
    QSaveFile file(probe);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "쓰기 권한이 없습니다"));
    // QSaveFile writes to a temporary file and renames it on commit(), so success covers creating,
    // writing and renaming in this folder.
    const bool written = file.write("ok", 2) == 2 && file.commit();
    // Runs before the result is looked at, so that no probe file is left behind on either outcome.
    QFile::remove(probe);
    if (!written)
        return fail(QT_TRANSLATE_NOOP("pavo::app::CameraManager", "쓰기 권한이 없습니다"));
    return true;
}

// Does not reject blank input itself; set() and setForSlot() do that before calling it.
QString normalizedRecordingFolder(const QString &path)
{
    QString text = path.trimmed();
    const QUrl url(text, QUrl::TolerantMode);
    // Checking for the "file" scheme matters for Windows paths, where "C:/x" parses as a URL with
    // scheme "c" and has to stay a plain path.
    if (url.isValid() && url.scheme() == QLatin1String("file"))
        text = url.toLocalFile();
    return QDir::cleanPath(QFileInfo(text).absoluteFilePath());
}

QUrl recordingFolderUrl(const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QUrl();
    const QFileInfo info(trimmed);
    return QUrl::fromLocalFile(info.exists() || info.isAbsolute() ? info.absoluteFilePath() : trimmed);
}

// Tests presence only; a key holding zero or an unusable value still counts.
bool hasImageSettingsKeys(const QVariantMap &settings)
{
    for (const char *key : {"flip", "mirror", "focus", "shading", "sense"}) {
        if (!settings.contains(QLatin1String(key)))
            return false;
    }
    return true;
}

QString imageSettingsLabel(const QString &cameraType, const QVariantMap &settings)
{
    if (!hasImageSettingsKeys(settings))
        return QString();
    const auto onOff = [&](const char *key) {
        return settings.value(QLatin1String(key)).toInt() != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    };
    // The first arg() call fills %1 to %4 in one pass and leaves %5 and %6 for the two numbers, so
    // the order of the calls matters.
    return QStringLiteral("Flip-%1_Mirror-%2_%3-%4_Shading-%5_Sense-%6")
        .arg(onOff("flip"), onOff("mirror"),
             cameraType == QLatin1String("wireless") ? QStringLiteral("ShowGrid") : QStringLiteral("FocusAssist"),
             onOff("focus"))
        .arg(settings.value(QStringLiteral("shading")).toInt())
        .arg(settings.value(QStringLiteral("sense")).toInt());
}

QString buildRecordingOutputPath(const QString &cameraId, const QVariantMap &activeRecord, const QString &basePath,
                                 const LocalSettingsStore *store, const CachedImageSettings &cachedImageSettings,
                                 const QDateTime &now)
{
    // Day and stamp come from the same moment, so a recording started around midnight cannot land
    // in one day's folder with another day's stamp.
    const QString day = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString stamp = now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString type = QStringLiteral("wired");
    QString name = cameraId;
    QString registeredId;
    // Without an active record the type follows from the id alone and the id serves as the folder
    // name; with one, any type other than "wireless" counts as wired.
    if (activeRecord.isEmpty()) {
        if (cameraId == QLatin1String("cam_wireless"))
            type = QStringLiteral("wireless");
    } else {
        if (activeRecord.value(QStringLiteral("type")).toString() == QLatin1String("wireless"))
            type = QStringLiteral("wireless");
        const QString recordName = activeRecord.value(QStringLiteral("name")).toString().trimmed();
        if (!recordName.isEmpty())
            name = recordName;
        registeredId = activeRecord.value(QStringLiteral("registeredCameraId")).toString().trimmed();
    }

    QVariantMap settings;
    // Wired settings are tried in order: store by registered id, store by camera id when that
    // differs, then the cache. Each later source is asked only while the result lacks one of the
    // five keys, and it replaces the earlier result instead of filling gaps. A wireless camera has
    // the cache as its only source.
    if (type == QLatin1String("wired")) {
        if (store && !registeredId.isEmpty())
            settings = wiredRecordWithKnownLevels(store->wiredImageSettingsForCamera(registeredId));
        if (!hasImageSettingsKeys(settings) && store && !cameraId.isEmpty() && cameraId != registeredId)
            settings = wiredRecordWithKnownLevels(store->wiredImageSettingsForCamera(cameraId));
        if (!hasImageSettingsKeys(settings) && cachedImageSettings)
            settings = cachedImageSettings(cameraId, registeredId);
    } else if (cachedImageSettings) {
        settings = cachedImageSettings(cameraId, registeredId);
    }
    // Incomplete settings give an empty tag, and the name then ends after the stamp, as in
    // "wired_" plus stamp, without a dangling underscore.
    const QString tag = imageSettingsLabel(type, settings);
    const QString baseName = QStringLiteral("%1_%2").arg(type, stamp) + (tag.isEmpty() ? QString() : QStringLiteral("_") + tag);

    const QString dayFolder = QDir(QDir(basePath).filePath(sanitizedCameraFolderName(name))).filePath(day);
    QDir().mkpath(dayFolder);
    return uniqueRecordingFilePath(dayFolder, baseName);
}

RecordingBaseFolder::RecordingBaseFolder(IniOpener ini) : m_ini(std::move(ini)) {}

// The opener passed to the constructor wins, which lets a caller redirect the settings away from
// the user's own.
std::unique_ptr<QSettings> RecordingBaseFolder::ini(const QString &application) const
{
    if (m_ini)
        return m_ini(application);
    return LocalSettingsStore::openIniStore(application);
}

QString RecordingBaseFolder::basePath() const
{
    return m_folder.isEmpty() ? defaultRecordingBasePath() : m_folder;
}

// A slot folder is returned as stored, without testing that it is still writable; a blank one
// means the slot follows the global folder.
QString RecordingBaseFolder::basePathForSlot(int slotIndex) const
{
    if (isSlot(slotIndex) && m_store) {
        const QString slotPath = m_store->recordingSlotBasePath(slotIndex).trimmed();
        if (!slotPath.isEmpty())
            return slotPath;
    }
    return basePath();
}

// Only the first non-blank candidate is tested, in the order store, current INI, legacy INI; if it
// fails, the default is used and later candidates are not tried.
void RecordingBaseFolder::load()
{
    QString candidate = m_store ? m_store->recordingBasePath().trimmed() : QString();
    if (candidate.isEmpty())
        candidate = ini(LocalSettingsStore::kApplicationName)->value(kBasePathKey).toString().trimmed();
    if (candidate.isEmpty())
        candidate = ini(LocalSettingsStore::kLegacyApplicationName)->value(kBasePathKey).toString().trimmed();
    if (!candidate.isEmpty()) {
        const QString path = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        // A stored folder that has since been deleted is created again by this test, so it is
        // forgotten only when it can be neither created nor written.
        if (validateWritableFolder(path, nullptr)) {
            m_folder = path;
            // Carries a value found in the INI settings over to the store, and also saves a stored
            // path that cleaning has changed. The comparison avoids a needless write.
            if (m_store && m_store->recordingBasePath() != path)
                m_store->setRecordingBasePath(path);
            return;
        }
        if (m_store)
            m_store->setRecordingBasePath(QString());
        else
            ini(LocalSettingsStore::kApplicationName)->remove(kBasePathKey);
    }
    m_folder = defaultRecordingBasePath();
}

// The default folder is stored as "no value", so the next load() works out the default afresh
// instead of pinning today's path.
void RecordingBaseFolder::persist()
{
    const bool isDefault = m_folder.isEmpty() || cleaned(m_folder) == cleaned(defaultRecordingBasePath());
    const QString value = isDefault ? QString() : m_folder;
    if (m_store) {
        m_store->setRecordingBasePath(value);
        return;
    }
    const std::unique_ptr<QSettings> settings = ini(LocalSettingsStore::kApplicationName);
    if (value.isEmpty())
        settings->remove(kBasePathKey);
    else
        settings->setValue(kBasePathKey, value);
    settings->sync();
}

// The current folder stays untouched unless the new one passes the test. The detailed reason goes
// to the log; the caller gets a general status text.
RecordingBaseFolder::Result RecordingBaseFolder::set(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {false, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로가 비어 있습니다"), {}}};
    const QString folder = normalizedRecordingFolder(path);
    QString error;
    if (!validateWritableFolder(folder, &error)) {
        qCWarning(lcCameraManager()).noquote() << "set-recording-base-path failed path=" << native(folder) << "error="
                                               << error;
        return {false, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로 변경 실패"), {}}};
    }
    // folder is already clean, so only the held path needs cleaning: "/a/b/" and "/a/b" count as
    // the same. Before load() m_folder is empty and a valid path counts as a change.
    if (cleaned(m_folder) == folder)
        return {true, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로가 설정되어 있습니다"), {}}};
    m_folder = folder;
    persist();
    qCInfo(lcCameraManager()).noquote() << "recording-base-path=" << native(folder);
    return {true, true, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로가 변경되었습니다"), {}}};
}

RecordingBaseFolder::Result RecordingBaseFolder::setForSlot(int slotIndex, const QString &path)
{
    if (!isSlot(slotIndex))
        return {false, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "잘못된 슬롯입니다"), {}}};
    if (path.trimmed().isEmpty()) {
        Result cleared = clearForSlot(slotIndex);
        // clearForSlot() reports ok false when there was nothing to clear, but a blank path for a
        // slot without a folder is a valid request; changed stays false and no status is shown.
        cleared.ok = true;
        return cleared;
    }
    const QString folder = normalizedRecordingFolder(path);
    QString error;
    if (!validateWritableFolder(folder, &error)) {
        qCWarning(lcCameraManager()).noquote() << "set-recording-slot-path failed slot=" << slotIndex
                                               << "path=" << native(folder) << "error=" << error;
        return {false, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로 변경 실패"), {}}};
    }
    // A slot folder has nowhere to be kept without a store, so the default Result goes back: not
    // ok, unchanged, no text.
    if (!m_store)
        return {};
    if (cleaned(m_store->recordingSlotBasePath(slotIndex)) == folder)
        return {true, false, {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "녹화 경로가 설정되어 있습니다"), {}}};
    m_store->setRecordingSlotBasePath(slotIndex, folder);
    qCInfo(lcCameraManager()).noquote() << "recording-slot-base-path slot=" << slotIndex << "path=" << native(folder);
    return {true, true,
            {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "슬롯 %1 녹화 경로가 변경되었습니다"),
             {QString::number(slotIndex)}}};
}

// After a clear, basePathForSlot() returns the global folder for this slot. Nothing on disk is
// removed.
RecordingBaseFolder::Result RecordingBaseFolder::clearForSlot(int slotIndex)
{
    if (!m_store || !isSlot(slotIndex) || m_store->recordingSlotBasePath(slotIndex).isEmpty())
        return {};
    m_store->clearRecordingSlotBasePath(slotIndex);
    return {true, true,
            {QT_TRANSLATE_NOOP("pavo::app::CameraManager", "슬롯 %1 녹화 경로를 기본값으로 되돌렸습니다"),
             {QString::number(slotIndex)}}};
}

} // namespace pavo::app
