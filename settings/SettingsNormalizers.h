/*
 * Declares the stateless helpers that bring settings text into canonical form and build slot
 * assignments.
 */
#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace pavo::app {

QString normalizeLayoutMode(const QString &text);
int slotCountForLayoutMode(const QString &text);
QString normalizeLanguage(const QString &text);
QString normalizeConnectionType(const QString &text);
QString normalizeRegisterCameraModel(const QString &text);
// Empty when the text is not an rtsp URL with a host.
QString normalizeEndpointRtspUrl(const QString &text);
// Slots are numbered from 1, so 0 is not valid.
bool isValidSlotIndex(int slotIndex);
QVariantMap makeSlotAssignment(const QString &slotId, const QString &registeredCameraId);
QVariantList defaultSlotAssignments(const QString &mode);

// The number after "slot-"; 0 when there is none.
int slotNumberOf(const QString &slotId);

} // namespace pavo::app
