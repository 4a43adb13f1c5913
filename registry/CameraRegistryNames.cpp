// Display names, serial numbers and the numbers of default wired names.
#include "CameraRegistry.h"

#include "CameraNameRules.h"
#include "DefaultCameraNames.h"
#include "LocalSettingsStore.h"
#include "RegisteredCameraRecord.h"
#include "RegistryMessages.h"
#include "WirelessNetworkNames.h"

namespace pavo::app {

using namespace record;

namespace {

// Upper end of the search for a free number, which also bounds the loop in
// nextAvailableWiredDefaultNumber.
constexpr int kMaxWiredDefaultNumber = 9999;

bool equalsIgnoringCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// An empty serial is never taken, so several cameras without one can coexist. Pass the id of the
// camera being edited as the exclusion, or its own serial counts as a clash.
bool CameraRegistry::isSerialNumberTaken(const QString &serialNumber, const QString &excludeRegisteredCameraId) const
{
    const QString serial = serialNumber.trimmed();
    if (serial.isEmpty())
        return false;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!excludeRegisteredCameraId.isEmpty() && text(record, kRegisteredCameraId) == excludeRegisteredCameraId)
            continue;
        const QString other = text(record, kSerialNumber).trimmed();
        if (!other.isEmpty() && equalsIgnoringCase(other, serial))
            return true;
    }
    return false;
}

// Compares names without regard to letter case and, for a name that reads as a default wired name,
// compares its number too. An empty name is reported as free, so callers must reject it
// themselves, as renameCamera does.
bool CameraRegistry::isDisplayNameTaken(const QString &displayName, const QString &excludeRegisteredCameraId) const
{
    const QString name = displayName.trimmed();
    if (name.isEmpty())
        return false;
    int number = 0;
    if (!defaultnames::parseWiredNumber(name, &number))
        number = 0;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!excludeRegisteredCameraId.isEmpty() && text(record, kRegisteredCameraId) == excludeRegisteredCameraId)
            continue;
        // Catches a camera that holds the number even though its stored text differs from the name
        // asked for. A camera named by the user is left out here, because its name no longer
        // follows its number; its text is still compared below.
        if (number > 0 && isType(record, kWired) && !record.value(kNameUserEdited).toBool()
            && defaultnames::wiredNumberOf(record) == number)
            return true;
        const QString other = text(record, kDisplayName).trimmed();
        if (!other.isEmpty() && equalsIgnoringCase(other, name))
            return true;
    }
    return false;
}

bool CameraRegistry::isWiredDefaultNumberTaken(int number, const QString &excludeRegId) const
{
    // Zero and negative numbers count as taken, so they can never be handed out as default
    // numbers.
    if (number <= 0)
        return true;
    if (isDisplayNameTaken(defaultnames::wiredName(number), excludeRegId))
        return true;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!excludeRegId.isEmpty() && text(record, kRegisteredCameraId) == excludeRegId)
            continue;
        if (isType(record, kWired) && !record.value(kNameUserEdited).toBool()
            && defaultnames::wiredNumberOf(record) == number)
            return true;
    }
    return false;
}

// Collects the numbers in one pass, so the search for a free one need not walk the list again for
// each candidate. The result does not contain zero or negative numbers.
QSet<int> CameraRegistry::takenWiredDefaultNumbers(const QString &excludeRegId) const
{
    // A number is taken by a non-edited wired camera holding it, or by any
    // camera whose name reads as its default name in the current language
    // (ignoring letter case; the digits have none).
    const QString prefix = defaultnames::trWiredName() + QLatin1Char(' ');
    QSet<int> taken;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!excludeRegId.isEmpty() && text(record, kRegisteredCameraId) == excludeRegId)
            continue;
        if (isType(record, kWired) && !record.value(kNameUserEdited).toBool()) {
            const int n = defaultnames::wiredNumberOf(record);
            if (n > 0)
                taken.insert(n);
        }
        const QString name = text(record, kDisplayName).trimmed();
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString digits = name.mid(prefix.size());
        bool ok = false;
        const int n = digits.toInt(&ok, 10);
        // Turning the number back into text accepts only the plain spelling. After the prefix, "7"
        // takes number 7, but "07" and "+7" do not, since they come back as "7" and are different
        // names. Digits too large for an int fail the conversion and are ignored.
        if (ok && n > 0 && QString::number(n) == digits)
            taken.insert(n);
    }
    return taken;
}

// Returns the lowest free number, so gaps are filled first: with 1, 2 and 4 taken the answer is 3.
// If the whole range is taken the answer is 1, so the result is always positive but in that case
// not free.
int CameraRegistry::nextAvailableWiredDefaultNumber(const QString &excludeRegId) const
{
    const QSet<int> taken = takenWiredDefaultNumbers(excludeRegId);
    for (int n = 1; n <= kMaxWiredDefaultNumber; ++n) {
        if (!taken.contains(n))
            return n;
    }
    return 1;
}

// Keeps the wanted number if it is free and otherwise takes the lowest free one. Passing 0 means
// no preference: with 1 taken and 2 free, 0 gives 2.
int CameraRegistry::resolveWiredDefaultNumber(int number, const QString &excludeRegId) const
{
    if (number > 0 && !isWiredDefaultNumberTaken(number, excludeRegId))
        return number;
    return nextAvailableWiredDefaultNumber(excludeRegId);
}

// Counts more than takenWiredDefaultNumbers does: a wired camera keeps its number in use here even
// after the user has renamed it, and a parsed name counts for a camera of either type.
QSet<int> CameraRegistry::usedWiredDefaultNumbers(const QString &excludeRegId) const
{
    QSet<int> used;
    for (const QVariant &entry : m_cameras) {
        const QVariantMap record = entry.toMap();
        if (!excludeRegId.isEmpty() && text(record, kRegisteredCameraId) == excludeRegId)
            continue;
        if (isType(record, kWired)) {
            const int n = defaultnames::wiredNumberOf(record);
            if (n > 0)
                used.insert(n);
        }
        int parsed = 0;
        if (defaultnames::parseWiredNumber(text(record, kDisplayName), &parsed))
            used.insert(parsed);
    }
    return used;
}

// Returns false with a status message for each refusal except an unknown id, which is silent. The
// length limit applies to the trimmed name, so surrounding spaces do not use it up.
bool CameraRegistry::renameCamera(const QString &registeredCameraId, const QString &displayName)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    if (isRecording(registeredCameraId)) {
        setStatusMessage(msg::tr(msg::kRenameWhileRecording));
        return false;
    }
    const QString name = displayName.trimmed();
    if (name.isEmpty()) {
        setStatusMessage(msg::tr(msg::kNameEmpty));
        return false;
    }
    if (name.size() > kMaxDisplayNameLength) {
        setStatusMessage(msg::tr(msg::kNameMaxLength).arg(kMaxDisplayNameLength));
        return false;
    }
    if (!isFolderSafeName(name)) {
        setStatusMessage(msg::tr(msg::kNameFolderUnsafe));
        return false;
    }
    QVariantMap record = m_cameras.at(index).toMap();
    const QString current = text(record, kDisplayName).trimmed();
    // An unchanged name succeeds without marking the camera as named by the user, so a default
    // name that is merely confirmed goes on following the interface language.
    if (current == name)
        return true;
    // A new spelling of the camera's own name (letter case only) is applied
    // like any other rename; the test excludes the camera itself.
    if (isDisplayNameTaken(name, registeredCameraId)) {
        setStatusMessage(msg::tr(msg::kNameTaken));
        return false;
    }
    record.insert(kDisplayName, name);
    // From here on the name belongs to the user: retranslateDefaultNames,
    // normalizeWiredDefaultNumbers and applyReportedDisplayName all leave such a record alone.
    record.insert(kNameUserEdited, true);
    storeChangedRecord(index, record);
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    return true;
}

// Works on a copy of the record until all tests have passed, so a key conflict found after the new
// serial was inserted still leaves the registered camera untouched.
bool CameraRegistry::updateSerialNumber(const QString &registeredCameraId, const QString &serialNumber)
{
    const int index = indexOfCamera(registeredCameraId);
    if (index < 0)
        return false;
    const QString serial = serialNumber.trimmed();
    const SerialNumberProblem problem = serialNumberFormProblem(serial);
    if (problem != SerialNumberProblem::None) {
        setStatusMessage(serialNumberProblemMessage(problem, true));
        return false;
    }
    if (isSerialNumberTaken(serial, registeredCameraId)) {
        setStatusMessage(msg::tr(msg::kSerialTaken));
        return false;
    }
    QVariantMap record = m_cameras.at(index).toMap();
    if (text(record, kSerialNumber).trimmed() == serial)
        return true;
    record.insert(kSerialNumber, serial);
    // The stable key of a wireless camera is built from its network name and serial number, so a
    // new serial needs a new key. If no network name can be read from the old key, that key stays.
    // A wired camera's key is not derived from the serial here.
    if (isType(record, kWireless)) {
        const QString ssid = wireless::ssidFromStableKey(text(record, kStableKey));
        const QString newKey = ssid.isEmpty() ? QString() : wireless::stableKey(ssid, serial);
        if (!newKey.isEmpty()) {
            const int holder = indexOfCameraByStableKey(newKey);
            if (holder >= 0 && holder != index) {
                setStatusMessage(msg::tr(msg::kDeviceUsedByOther));
                return false;
            }
            record.insert(kStableKey, newKey);
        }
    }
    record.insert(kUpdatedAt, nowUtcText());
    m_cameras[index] = record;
    if (m_store)
        m_store->removeWiredImageSettingsForCamera(registeredCameraId);
    persistCameras();
    emit camerasChanged();
    emit cameraUpdated(registeredCameraId);
    return true;
}

// Takes over a name the camera itself reports, unless the user has chosen one. True means the
// camera now carries the name, including when it already did; false means it was not adopted, and
// no status message is set.
bool CameraRegistry::applyReportedDisplayName(const QString &registeredCameraId, const QString &name)
{
    const int index = indexOfCamera(registeredCameraId);
    const QString trimmed = name.trimmed();
    if (index < 0 || trimmed.isEmpty())
        return false;
    QVariantMap record = m_cameras.at(index).toMap();
    if (record.value(kNameUserEdited).toBool())
        return false;
    // A wireless camera may only take a name in the network-name form, while a wired one is held
    // to the length limit that also applies to a rename.
    const bool fits = isType(record, kWireless) ? wireless::isSsidDisplayName(trimmed)
                                                : trimmed.size() <= kMaxDisplayNameLength;
    // The reported name becomes a recording folder name.
    if (!fits || !isAdoptableExternalName(trimmed) || isDisplayNameTaken(trimmed, registeredCameraId))
        return false;
    if (text(record, kDisplayName) != trimmed) {
        // The user-edited mark stays off, so a later report can replace the name again.
        record.insert(kDisplayName, trimmed);
        storeChangedRecord(index, record);
        emit camerasChanged();
        emit cameraUpdated(registeredCameraId);
    }
    return true;
}

// Rebuilds default names in the current language and leaves the numbers as they are. It emits
// nothing itself; onLanguageChanged does that afterwards.
void CameraRegistry::retranslateDefaultNames()
{
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        if (record.value(kNameUserEdited).toBool())
            continue;
        QString name;
        if (isType(record, kWireless)) {
            // A name taken from the wireless network is not a translated text and must survive a
            // change of language.
            if (wireless::isSsidDisplayName(text(record, kDisplayName)))
                continue;
            name = defaultnames::trWirelessName();
        } else if (isType(record, kWired)) {
            const int n = defaultnames::wiredNumberOf(record);
            // Without a number there is no default name to rebuild, so the present name stays.
            if (n == 0)
                continue;
            name = defaultnames::wiredName(n);
        } else {
            continue;
        }
        if (name == text(record, kDisplayName))
            continue;
        record.insert(kDisplayName, name);
        record.insert(kUpdatedAt, nowUtcText());
        m_cameras[i] = record;
        changed = true;
    }
    if (changed)
        persistCameras();
}

void CameraRegistry::onLanguageChanged()
{
    retranslateDefaultNames();
    // Sent even when no stored name changed, so that the interface reads the list again in the new
    // language.
    emit camerasChanged();
}

// Gives each wired camera that has a default name but no stored number one of its own. User-named
// cameras and those with a number of 1 or more are skipped, so running it again has nothing
// further to do.
void CameraRegistry::normalizeWiredDefaultNumbers()
{
    bool changed = false;
    for (int i = 0; i < m_cameras.size(); ++i) {
        QVariantMap record = m_cameras.at(i).toMap();
        if (!isType(record, kWired) || record.value(kNameUserEdited).toBool()
            || record.value(kWiredDefaultNumber).toInt() >= 1)
            continue;
        const QString id = text(record, kRegisteredCameraId);
        int parsed = 0;
        const bool isDefault = defaultnames::parseWiredNumber(text(record, kDisplayName), &parsed) && parsed > 0;
        // The number in the present name is kept if no other camera has it; a name that is not a
        // default one asks for 0 and gets the lowest free number. If two such cameras both show
        // the default name for 3 and 1 is free, the first moves to 1 because the second still
        // shows 3, and the second then keeps 3.
        const int number = std::max(1, resolveWiredDefaultNumber(isDefault ? parsed : 0, id));
        record.insert(kWiredDefaultNumber, number);
        record.insert(kDisplayName, defaultnames::wiredName(number));
        record.insert(kUpdatedAt, nowUtcText());
        // Written back inside the loop, because the search for the next camera reads the list and
        // must see the number just given out.
        m_cameras[i] = record;
        changed = true;
    }
    if (changed)
        persistCameras();
}

} // namespace pavo::app
