import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The settings drawer's panel at the right edge: the header, the hint shown
// without a camera, the tab strip, the status lines and the stack of the
// device and recording tabs. It slides in from the right when the drawer
// opens. Its texts keep the drawer's translation context.
Rectangle {
    id: panel
    objectName: "settingsDrawerPanel"

    // The drawer whose state the panel shows and whose tabs it holds.
    required property var drawer

    readonly property alias deviceTab: deviceTab
    readonly property alias recordingTab: recordingTab

    x: panel.drawer.open ? panel.drawer.width - width : panel.drawer.width
    width: panel.drawer.drawerWidth
    height: panel.drawer.height
    visible: panel.drawer.open
    color: Theme.surface
    clip: true

    // Taps on the panel's empty areas stop here.
    TapHandler { }

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMd
        spacing: Theme.spacingMd

        DrawerHeader {
            Layout.fillWidth: true
            drawer: panel.drawer
        }

        Label {
            objectName: "drawerNoCameraHint"
            Layout.fillWidth: true
            visible: !panel.drawer.selectedCam
            text: qsTranslate("SettingsDrawer", "타일을 선택한 뒤 설정을 여세요")
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
            wrapMode: Text.WordWrap
        }

        DrawerTabStrip {
            Layout.fillWidth: true
            drawer: panel.drawer
        }

        DrawerStatusLines {
            Layout.fillWidth: true
            drawer: panel.drawer
        }

        StackLayout {
            objectName: "drawerTabStack"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !!panel.drawer.selectedCam
            currentIndex: panel.drawer.tabIndex

            DeviceSettingsTab {
                id: deviceTab
                drawer: panel.drawer
            }

            RecordingSettingsTab {
                id: recordingTab
                drawer: panel.drawer
            }
        }
    }
}
