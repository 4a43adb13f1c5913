#include "ActiveCameras.h"

#include <algorithm>

namespace pavo::app {

ActiveCameras::ActiveCameras(QObject *parent)
    : QObject(parent)
{
}

int ActiveCameras::indexOf(const QString &cameraId) const
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).id == cameraId)
            return i;
    }
    return -1;
}

int ActiveCameras::indexOfRegistered(const QString &registeredCameraId) const
{
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).registeredCameraId == registeredCameraId)
            return i;
    }
    return -1;
}

const ActiveCameraRecord *ActiveCameras::find(const QString &cameraId) const
{
    const int index = indexOf(cameraId);
    return index < 0 ? nullptr : &m_records.at(index);
}

ActiveCameraRecord *ActiveCameras::find(const QString &cameraId)
{
    const int index = indexOf(cameraId);
    return index < 0 ? nullptr : &m_records[index];
}

QStringList ActiveCameras::ids() const
{
    QStringList ids;
    for (const ActiveCameraRecord &record : m_records)
        ids << record.id;
    return ids;
}

QVariantList ActiveCameras::toMaps() const
{
    QVariantList rows;
    rows.reserve(m_records.size());
    for (const ActiveCameraRecord &record : m_records)
        rows.append(record.toMap());
    return rows;
}

bool ActiveCameras::anyWireless() const
{
    return std::any_of(m_records.cbegin(), m_records.cend(),
                       [](const ActiveCameraRecord &record) { return record.isWireless(); });
}

bool ActiveCameras::anyWirelessFailed() const
{
    return std::any_of(m_records.cbegin(), m_records.cend(), [](const ActiveCameraRecord &record) {
        return record.isWireless() && record.status == QLatin1String("error");
    });
}

int ActiveCameras::append(const ActiveCameraRecord &record)
{
    m_records.append(record);
    return int(m_records.size()) - 1;
}

bool ActiveCameras::remove(const QString &cameraId)
{
    const int index = indexOf(cameraId);
    if (index < 0)
        return false;
    m_records.removeAt(index);
    return true;
}

bool ActiveCameras::updateEach(const std::function<bool(ActiveCameraRecord &)> &update)
{
    bool changed = false;
    for (ActiveCameraRecord &record : m_records)
        changed = update(record) || changed;
    return changed;
}

bool ActiveCameras::select(const QString &cameraId)
{
    if (cameraId == m_selectedId)
        return false;
    m_selectedId = cameraId;
    return true;
}

bool ActiveCameras::selectFirstIfGone(const QString &goneCameraId)
{
    if (goneCameraId != m_selectedId)
        return false;
    m_selectedId = m_records.isEmpty() ? QString() : m_records.first().id;
    return true;
}

ActiveCameras::RetryStep ActiveCameras::beginStartRetry(const QString &cameraId, int delayCount)
{
    const bool known = m_startAttempts.contains(cameraId);
    const int previous = m_startAttempts.value(cameraId);
    RetryStep step;
    step.attempt = known ? previous + 1 : 1;
    step.delayIndex = (!known || previous < 0) ? 0 : std::min(previous, delayCount - 1);
    m_startAttempts.insert(cameraId, step.attempt);
    m_startRetryPending.insert(cameraId);
    return step;
}

QSet<QString> ActiveCameras::retryingIds() const
{
    return QSet<QString>(m_startAttempts.keyBegin(), m_startAttempts.keyEnd()) + m_startRetryPending;
}

void ActiveCameras::forgetStart(const QString &cameraId)
{
    m_startAttempts.remove(cameraId);
    m_startRetryPending.remove(cameraId);
    m_playStartedAtMs.remove(cameraId);
}

} // namespace pavo::app
