#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <functional>

namespace pavo::app {

class CameraRegistry;

// Wired devices that come back without a bound registration, and their
// pairing with the offline wired registrations they may belong to.
//
// Owns the reconnect candidates (one map per unbound device, in device-list
// order, with the ids of the registrations it may be), the occurrence keys
// for which the dialog is not requested again on its own, whether the
// dialog is held as open and whether the automatic request is suspended.
// A pairing claims the registration in the registry by its serial number;
// what a confirmed pairing does to the manager's tiles and graces goes
// through `Links`. GUI thread only.
class WiredReconnectPairing : public QObject
{
    Q_OBJECT

public:
    struct Links
    {
        // The manager's device list.
        std::function<QVariantList()> devices;
        // A pairing was made: the registration's automatic activation is
        // allowed again, its grace armed, and the preview it had under
        // previousPreviewId stopped when that is not the new device.
        std::function<void(const QString &registeredCameraId, const QString &previousPreviewId,
                           const QString &deviceId)>
            paired;
        // Candidates, bindings and slot previews after one or more pairings.
        std::function<void()> syncAfterClaim;
    };

    explicit WiredReconnectPairing(Links links, QObject *parent = nullptr);

    void setRegistry(CameraRegistry *registry);

    QVariantList candidates() const { return m_candidates; }
    // Builds the candidates from the device list anew; unbinds every
    // eligible registration from its last key so the device can claim it.
    void rebuild();
    // The registration is offered to an unbound device.
    bool isEligible(const QString &registeredCameraId) const;

    // Requests the dialog for the first new occurrence; posted after every
    // applied device list.
    void maybeAutoPrompt();
    void openDialog();
    void acknowledgeDialog();
    void cancelOccurrence(const QString &occurrenceKey);
    void suspendAutoPrompt() { m_autoPromptSuspended = true; }
    void resumeAutoPrompt() { m_autoPromptSuspended = false; }
    bool dialogOpen() const { return m_dialogOpen; }

    // Pairs one device with a registration; false when refused, with the
    // reason in the registry's status message.
    bool confirm(const QString &registeredCameraId, const QString &serialNumber, const QString &stableKey,
                 const QString &deviceId, const QString &wiredCableSerial, bool syncAfter);

signals:
    void candidatesChanged();
    void dialogRequested();

private:
    void markOccurrencesHandled();
    // The reason a refusal shows, when the registry's message does not give
    // one.
    void ensureRefusalText();

    Links m_links;
    QPointer<CameraRegistry> m_registry;
    QVariantList m_candidates;
    QSet<QString> m_handledOccurrenceKeys;
    bool m_dialogOpen = false;
    bool m_autoPromptSuspended = false;
};

// The label of a device in the pairing picker: "UVC Camera" for a device
// without a product name, else its name without a trailing "(vvvv:pppp)".
QString wiredReconnectDeviceLabel(const QString &name);
// The device's identification has not finished: a bare video node path with
// a placeholder name and no USB ids.
bool isProvisionalWiredDevice(const QString &stableKey, const QString &name, const QString &usbVid,
                              const QString &usbPid);

} // namespace pavo::app
