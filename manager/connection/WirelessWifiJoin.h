#pragma once

#include <QString>

namespace pavo::app {

// Which registered wireless camera the operator's Wi-Fi actions are about:
// the camera for which the PC's Wi-Fi radio was asked to come on (the radio
// result, the password dialog's cancel and its dismissal refer to it). The
// held join, which the first-connect grace also answers for, is kept with
// the grace. Holds no password: that goes from the dialog's field straight
// into the join call. GUI thread only.
class WirelessWifiJoin
{
public:
    QString radioEnableCameraId() const { return m_radioEnableCameraId; }
    void setRadioEnableCamera(const QString &registeredCameraId) { m_radioEnableCameraId = registeredCameraId; }
    // Clears it when it is that camera.
    void forgetRadioEnableCamera(const QString &registeredCameraId)
    {
        if (m_radioEnableCameraId == registeredCameraId)
            m_radioEnableCameraId.clear();
    }
    void clearRadioEnableCamera() { m_radioEnableCameraId.clear(); }

private:
    QString m_radioEnableCameraId;
};

} // namespace pavo::app
