/*
 * Keeps the two slot entries, the selection and the zoom consistent while cameras are assigned,
 * swapped, cleared, registered and unregistered. Entries are QVariantMaps inside a list, so a
 * change is made on a copy that is then put back. Changes to mode or assignments after loading end
 * in commitLayout(), which signals, writes the store and signals again, while selection and zoom
 * have signals of their own. The registry decides whether a camera exists and whether two
 * registrations are the same unit, so it needs its records before loadFromSettings() runs.
 */
#include "SlotLayoutController.h"

#include "CameraRegistry.h"
#include "LocalSettingsStore.h"
#include "SettingsNormalizers.h"

#include <QHash>

#include <algorithm>

namespace pavo::app {

namespace {

const QString kSlotId = QStringLiteral("slotId");
const QString kRegisteredCameraId = QStringLiteral("registeredCameraId");
const QString kConnectionType = QStringLiteral("connectionType");
const QString kDual = QStringLiteral("dual");
const QString kSingle = QStringLiteral("single");
const QString kFirstSlot = QStringLiteral("slot-1");
// Entries kept in both modes, unlike slotCount(), which follows the mode.
constexpr int kSlotEntries = 2;

QString cameraIdOf(const QVariant &entry)
{
    return entry.toMap().value(kRegisteredCameraId).toString();
}

QString emptyText()
{
    // An empty slot carries "" rather than a null string, so QML and the
    // settings files see a string either way.
    return QString(QLatin1String(""));
}

} // namespace

// Starts from the dual defaults although the initial mode is "single", so both entries exist from
// the beginning. Nothing is read from the store until loadFromSettings().
SlotLayoutController::SlotLayoutController(LocalSettingsStore *store, CameraRegistry *registry, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_registry(registry)
    , m_assignments(defaultSlotAssignments(kDual))
{
    normalizeSlots();
}

int SlotLayoutController::layoutModeInt() const
{
    return m_layoutMode == kDual ? Dual : Single;
}

int SlotLayoutController::slotCount() const
{
    return slotCountForLayoutMode(m_layoutMode);
}

QVariantList SlotLayoutController::layoutSlots() const
{
    return m_assignments.mid(0, slotCount());
}

// Compares normalised modes, so asking for "quad" while in "dual" changes nothing and emits
// nothing.
void SlotLayoutController::setLayoutMode(const QString &mode)
{
    const QString normalized = normalizeLayoutMode(mode);
    if (normalized == m_layoutMode)
        return;
    m_layoutMode = normalized;

    // Going to "single" with "slot-2" selected moves the selection to "slot-1", as the selected
    // slot would no longer be shown. The store learns of it through commitLayout() at the end.
    if (slotIndexOf(m_selectedSlotId) == -1 || slotNumberOf(m_selectedSlotId) > slotCount()) {
        m_selectedSlotId = kFirstSlot;
        emit selectionChanged();
    }

    // A single tile has nothing to be enlarged over, so any zoom ends. In "dual" the zoom survives
    // only if a visible slot still previews that camera.
    if (m_layoutMode == kSingle) {
        clearZoom();
    } else if (!m_zoomedCameraId.isEmpty() && !zoomedCameraIsVisible()) {
        m_zoomedCameraId.clear();
        emit zoomedChanged();
    }

    commitLayout();
}

// Compares preview ids, not registration ids, because the zoom holds a preview id. Without a
// registry the two cannot be matched and the answer is false.
bool SlotLayoutController::zoomedCameraIsVisible() const
{
    if (!m_registry)
        return false;
    const int visible = std::min(int(m_assignments.size()), slotCount());
    for (int i = 0; i < visible; ++i) {
        const QString id = cameraIdOf(m_assignments.at(i));
        if (!id.isEmpty() && m_registry->previewCameraId(id) == m_zoomedCameraId)
            return true;
    }
    return false;
}

void SlotLayoutController::setSelectedSlotId(const QString &slotId)
{
    if (slotId == m_selectedSlotId)
        return;
    m_selectedSlotId = slotId;
    emit selectionChanged();
    // The store receives the slot together with the camera now in it, so m_assignments must be up
    // to date before this call.
    if (m_store) {
        m_store->setSelectedSlotId(slotId);
        m_store->setSelectedRegisteredCameraId(registeredCameraIdInSlot(slotId));
    }
}

bool SlotLayoutController::assignCamera(const QString &slotId, const QString &registeredCameraId)
{
    const int index = slotIndexOf(slotId);
    if (index == -1)
        return false;
    const QString id = registeredCameraId.trimmed();
    // A blank camera id is a request to empty the slot, not an error.
    if (id.isEmpty())
        return clearSlot(slotId);
    // Unknown cameras are refused before anything is touched, so a false result leaves both slots
    // as they were.
    if (!m_registry || m_registry->cameraById(id).isEmpty())
        return false;

    // The other slot gives the camera up, and also a second registration of
    // the same physical camera; its connection type stays until it is
    // assigned again.
    for (int i = 0; i < m_assignments.size(); ++i) {
        if (i == index)
            continue;
        QVariantMap other = m_assignments.at(i).toMap();
        const QString otherId = other.value(kRegisteredCameraId).toString();
        if (otherId.isEmpty())
            continue;
        if (otherId == id || isSamePhysicalUnit(id, otherId)) {
            other.insert(kRegisteredCameraId, emptyText());
            m_assignments[i] = other;
        }
    }

    QVariantMap target = m_assignments.at(index).toMap();
    target.insert(kRegisteredCameraId, id);
    updateSlotConnectionType(target, id);
    m_assignments[index] = target;

    // Comes after the slot has been written, because setSelectedSlotId() looks up the slot's
    // camera for the store.
    setSelectedSlotId(slotId);
    // Needed although the call above stores the camera too: that call returns early when the slot
    // is already selected.
    if (m_store)
        m_store->setSelectedRegisteredCameraId(id);
    // Listeners can already read the new assignment here, but layoutChanged has not fired and the
    // store does not have the new layout yet.
    emit cameraAssignedToSlot(slotId, id);
    commitLayout();
    return true;
}

// False means an unknown slot. Clearing a slot that is already empty succeeds without signals or a
// write.
bool SlotLayoutController::clearSlot(const QString &slotId)
{
    const int index = slotIndexOf(slotId);
    if (index == -1)
        return false;
    QVariantMap entry = m_assignments.at(index).toMap();
    if (entry.value(kRegisteredCameraId).toString().isEmpty())
        return true;
    entry.insert(kRegisteredCameraId, emptyText());
    entry.remove(kConnectionType);
    m_assignments[index] = entry;
    commitLayout();
    return true;
}

// An unknown slot gives a null string; a known slot without a camera gives an empty one.
QString SlotLayoutController::registeredCameraIdInSlot(const QString &slotId) const
{
    const int index = slotIndexOf(slotId);
    return index == -1 ? QString() : cameraIdOf(m_assignments.at(index));
}

// The index is a position counted from 0 and ignores the mode: 1 returns "slot-2" even while
// "single" hides it.
QVariantMap SlotLayoutController::slotAt(int index) const
{
    if (index < 0 || index >= m_assignments.size())
        return {};
    return m_assignments.at(index).toMap();
}

// Builds one row per visible slot: the slot entry itself plus display fields looked up in the
// registry. Rows are copies, so changing them does not affect the layout.
QVariantList SlotLayoutController::enrichedSlots() const
{
    QVariantList rows;
    const int visible = std::min(int(m_assignments.size()), slotCount());
    for (int i = 0; i < visible; ++i) {
        QVariantMap row = m_assignments.at(i).toMap();
        const QString id = row.value(kRegisteredCameraId).toString();

        QVariantMap record;
        QVariantMap info;
        if (m_registry && !id.isEmpty()) {
            record = m_registry->cameraById(id);
            info = m_registry->cameraDisplayInfo(id);
        }

        // The name prepared for display wins; the record's plain name is used only when the
        // display info has no such key.
        row.insert(QStringLiteral("displayName"),
                   info.contains(QStringLiteral("displayNameForUi"))
                       ? info.value(QStringLiteral("displayNameForUi")).toString()
                       : record.value(QStringLiteral("displayName")).toString());
        // The registry's type takes precedence over the one kept in the entry. The entry's type
        // still matters for a slot that lost its camera to the other slot, since assignCamera()
        // leaves it there.
        const QString knownType = id.isEmpty() ? QString() : slotConnectionType(id);
        row.insert(QStringLiteral("type"),
                   knownType.isEmpty() ? row.value(kConnectionType).toString() : knownType);
        row.insert(QStringLiteral("online"), record.value(QStringLiteral("online")).toBool());
        row.insert(QStringLiteral("previewCameraId"), m_registry ? m_registry->previewCameraId(id) : QString());
        row.insert(QStringLiteral("empty"), id.isEmpty());
        row.insert(QStringLiteral("shortId"), info.value(QStringLiteral("shortId")).toString());
        row.insert(QStringLiteral("nameDuplicated"), info.value(QStringLiteral("nameDuplicated")).toBool());
        rows.append(row);
    }
    return rows;
}

// Passing the zoomed id again ends the zoom; passing another id moves the zoom there with a single
// signal.
void SlotLayoutController::toggleZoom(const QString &cameraId)
{
    if (cameraId == m_zoomedCameraId)
        m_zoomedCameraId.clear();
    else
        m_zoomedCameraId = cameraId;
    emit zoomedChanged();
}

void SlotLayoutController::clearZoom()
{
    if (m_zoomedCameraId.isEmpty())
        return;
    m_zoomedCameraId.clear();
    emit zoomedChanged();
}

// Only cameras and their types change places; the slot ids stay put, so the entries remain in
// order and the selection stays on the same slot. One empty slot is allowed: the camera simply
// moves over. Two empty slots give false, as there is nothing to swap.
bool SlotLayoutController::swapSlots()
{
    if (m_layoutMode != kDual || m_assignments.size() < 2)
        return false;
    QVariantMap first = m_assignments.at(0).toMap();
    QVariantMap second = m_assignments.at(1).toMap();
    const QString a = first.value(kRegisteredCameraId).toString();
    const QString b = second.value(kRegisteredCameraId).toString();
    if (a.isEmpty() && b.isEmpty())
        return false;
    first.insert(kRegisteredCameraId, b);
    second.insert(kRegisteredCameraId, a);
    // Types are looked up again for the new cameras, and the side that received no camera loses
    // its type.
    updateSlotConnectionType(first, b);
    updateSlotConnectionType(second, a);
    m_assignments[0] = first;
    m_assignments[1] = second;
    commitLayout();
    return true;
}

// Searches both entries in either mode, so "slot-2" can be returned while "single" is shown. A
// null string means both slots hold a camera.
QString SlotLayoutController::firstEmptySlotId() const
{
    for (const QVariant &entry : m_assignments) {
        if (cameraIdOf(entry).isEmpty())
            return entry.toMap().value(kSlotId).toString();
    }
    return {};
}

// Emits the signals itself instead of going through commitLayout(), because that would write the
// layout straight back to the store. Without a store nothing is loaded and nothing is signalled.
void SlotLayoutController::loadFromSettings()
{
    if (!m_store)
        return;
    m_layoutMode = normalizeLayoutMode(m_store->layoutMode());
    m_assignments = m_store->layoutSlots();
    // The defaults for "single" have one entry; normalizeSlots() adds the missing second one.
    if (m_assignments.isEmpty())
        m_assignments = defaultSlotAssignments(m_layoutMode);
    normalizeSlots();
    // The store keeps the stale assignment until the next layout change is
    // persisted; only the shown layout drops it.
    pruneUnregisteredAssignments();
    const QString storedSelection = m_store->selectedSlotId();
    m_selectedSlotId = storedSelection.isEmpty() ? kFirstSlot : storedSelection;
    emit layoutChanged();
    emit selectionChanged();
    emit assignmentsChanged();
}

// A new registration is not placed in a slot. It only prompts a check for slots whose camera has
// no record, and the layout is committed only if one was emptied.
void SlotLayoutController::onCameraRegistered(const QString &registeredCameraId)
{
    if (!registeredCameraId.trimmed().isEmpty() && pruneUnregisteredAssignments())
        commitLayout();
}

void SlotLayoutController::onCameraUnregistered(const QString &registeredCameraId)
{
    bool changed = false;
    // Clears matching slots without asking the registry, so it works whether or not the record is
    // already gone.
    for (QVariant &entry : m_assignments) {
        QVariantMap slot = entry.toMap();
        if (slot.value(kRegisteredCameraId).toString() != registeredCameraId)
            continue;
        slot.insert(kRegisteredCameraId, emptyText());
        slot.remove(kConnectionType);
        entry = slot;
        changed = true;
    }
    // Also empties slots whose cameras are missing for other reasons, so that a single commit
    // covers both changes.
    changed |= pruneUnregisteredAssignments();
    if (changed)
        commitLayout();
}

// Rebuilds the list as exactly "slot-1" and "slot-2", whatever order or number of entries came in;
// missing slots become empty and other slot ids are dropped. The lower slot keeps a camera found
// in both: if both name the same one, "slot-1" keeps it and "slot-2" is emptied.
void SlotLayoutController::normalizeSlots()
{
    struct Indexed
    {
        QString registeredCameraId;
        QString connectionType;
    };
    QHash<QString, Indexed> bySlotId;
    for (const QVariant &entry : std::as_const(m_assignments)) {
        const QVariantMap slot = entry.toMap();
        // If a slot id occurs twice, the later entry replaces the earlier one.
        bySlotId.insert(slot.value(kSlotId).toString(),
                        {slot.value(kRegisteredCameraId).toString(), slot.value(kConnectionType).toString()});
    }

    QVariantList normalized;
    QStringList taken;
    for (int n = 1; n <= kSlotEntries; ++n) {
        const QString slotId = QStringLiteral("slot-%1").arg(n);
        const Indexed indexed = bySlotId.value(slotId);
        QString id = indexed.registeredCameraId;
        if (!id.isEmpty()) {
            const bool clash = std::any_of(taken.cbegin(), taken.cend(), [&](const QString &earlier) {
                return earlier == id || isSamePhysicalUnit(id, earlier);
            });
            if (clash)
                id.clear();
        }

        QVariantMap slot = makeSlotAssignment(slotId, id);
        if (!id.isEmpty())
            taken.append(id);
        QString type = slotConnectionType(id);
        // The stored type stands in when the registry gives none, which includes a slot just
        // emptied by a clash.
        if (type.isEmpty())
            type = indexed.connectionType;
        if (!type.isEmpty())
            slot.insert(kConnectionType, type);
        normalized.append(slot);
    }
    m_assignments = normalized;
}

// Returns whether a slot was emptied and leaves signals and saving to the caller. Without a
// registry no camera can be judged missing, so nothing is removed.
bool SlotLayoutController::pruneUnregisteredAssignments()
{
    if (!m_registry || m_assignments.isEmpty())
        return false;
    bool changed = false;
    for (QVariant &entry : m_assignments) {
        QVariantMap slot = entry.toMap();
        const QString id = slot.value(kRegisteredCameraId).toString();
        if (id.isEmpty() || !m_registry->cameraById(id).isEmpty())
            continue;
        slot.insert(kRegisteredCameraId, emptyText());
        slot.remove(kConnectionType);
        entry = slot;
        changed = true;
    }
    return changed;
}

void SlotLayoutController::persistLayout()
{
    if (!m_store)
        return;
    // Passes both entries rather than layoutSlots(), so the camera of the hidden second slot is
    // handed to the store in "single" too.
    m_store->setLayout(m_layoutMode, m_assignments);
    m_store->setSelectedSlotId(m_selectedSlotId);
}

// Listeners of layoutChanged see the new layout before the store has been
// written; the store's own change signals fire in between.
void SlotLayoutController::commitLayout()
{
    emit layoutChanged();
    persistLayout();
    emit assignmentsChanged();
}

int SlotLayoutController::slotIndexOf(const QString &slotId) const
{
    for (int i = 0; i < m_assignments.size(); ++i) {
        if (m_assignments.at(i).toMap().value(kSlotId).toString() == slotId)
            return i;
    }
    return -1;
}

// An empty result means the type is unknown: no camera, no registry, no record, or a record that
// gives no hint.
QString SlotLayoutController::slotConnectionType(const QString &registeredCameraId) const
{
    if (registeredCameraId.isEmpty() || !m_registry)
        return {};
    const QVariantMap record = m_registry->cameraById(registeredCameraId);
    if (record.isEmpty())
        return {};
    const QString type = record.value(QStringLiteral("type")).toString();
    if (!type.isEmpty())
        return type;
    // Records promoted from old settings may lack a type; a wireless one is
    // still recognisable by its key.
    if (record.value(QStringLiteral("stableKey")).toString().startsWith(QLatin1String("wireless:")))
        return QStringLiteral("wireless");
    return {};
}

// Changes only the map it is given, so the caller has to put that map back into m_assignments. An
// unknown type removes the key instead of storing an empty value.
void SlotLayoutController::updateSlotConnectionType(QVariantMap &slot, const QString &registeredCameraId) const
{
    const QString type = registeredCameraId.isEmpty() ? QString() : slotConnectionType(registeredCameraId);
    if (type.isEmpty())
        slot.remove(kConnectionType);
    else
        slot.insert(kConnectionType, type);
}

// Without a registry no two registrations count as the same unit, so callers compare the ids
// themselves first.
bool SlotLayoutController::isSamePhysicalUnit(const QString &registeredCameraIdA,
                                              const QString &registeredCameraIdB) const
{
    return m_registry && m_registry->samePhysicalUnit(registeredCameraIdA, registeredCameraIdB);
}

} // namespace pavo::app
