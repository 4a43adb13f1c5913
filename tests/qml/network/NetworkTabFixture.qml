import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The drawer's side of the network sections, as small as the sections
// need: a camera record, the binding steps, the panel lock, the tab index
// and the recording flags, with the drafts, the sections in a column as
// wide as the drawer's, and the three dialogs on the window's overlay.
Item {
    id: fixture
    anchors.fill: parent

    property var selectedCam: null
    property bool open: true
    property bool cameraRecording: false
    property bool recordingPending: false
    property int i18nRev: 0
    property bool syncingDraft: false
    property int tabIndex: 0
    property string defaultWifiPassword: "90817263"

    readonly property bool isWireless: !!selectedCam && selectedCam.type === "wireless"
    readonly property bool panelControlsEnabled: !!selectedCam && !drafts.wirelessDisconnected
        && !drafts.wifiSsidChangeBusy && !drafts.wifiChannelChangeBusy

    readonly property alias drafts: drafts
    readonly property alias sections: sections
    readonly property alias channelDialog: wifiChannelConfirmDialog
    readonly property alias ssidDialog: wifiSsidConfirmDialog
    readonly property alias congestionDialog: wifiCongestionDialog

    function bind(type, status) {
        selectedCam = type ? { id: "cam_wireless_0123456789ab", type: type, status: status || "streaming",
                               registeredCameraId: "reg_w0000001" } : null
        if (selectedCam)
            cameraSettings.bindCamera(selectedCam.id, selectedCam.type, { registeredCameraId: selectedCam.registeredCameraId })
        else
            cameraSettings.bindCamera("", "", {})
        drafts.resetAfterBind()
    }

    onTabIndexChanged: {
        if (tabIndex !== 0)
            drafts.leaveDeviceTab()
    }

    NetworkSettingsDrafts {
        id: drafts
        open: fixture.open
        isWireless: fixture.isWireless
        cameraStatus: fixture.selectedCam ? String(fixture.selectedCam.status) : ""
        panelControlsEnabled: fixture.panelControlsEnabled
        cameraRecording: fixture.cameraRecording
        recordingPending: fixture.recordingPending
        i18nRev: fixture.i18nRev
        syncingDraft: fixture.syncingDraft
        defaultWifiPassword: fixture.defaultWifiPassword
        wifiChannelConfirmDialog: wifiChannelConfirmDialog
        wifiSsidConfirmDialog: wifiSsidConfirmDialog
    }

    Rectangle {
        anchors.fill: column
        anchors.margins: -Theme.spacingMd
        color: Theme.surface
    }

    Column {
        id: column
        x: Theme.spacingMd
        y: Theme.spacingMd
        width: 318

        WifiNetworkSections {
            id: sections
            width: parent.width
            drafts: drafts
            congestionDialog: wifiCongestionDialog
        }
    }

    WifiChannelConfirmDialog { id: wifiChannelConfirmDialog }
    WifiSsidConfirmDialog { id: wifiSsidConfirmDialog; drafts: drafts }
    WifiCongestionDialog { id: wifiCongestionDialog }
}
