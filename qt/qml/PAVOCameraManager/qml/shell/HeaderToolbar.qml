import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The page's top bar: brand, the one- or two-slot switch and the language
// choice. It holds no state; while the settings drawer is open the whole bar
// is dimmed, disabled, and a click on it closes the drawer.
ToolBar {
    id: headerBar
    objectName: "headerToolbar"

    readonly property var splitOptions: [
        { mode: "single", panes: 1, accessibleName: qsTranslate("Main", "1분할") },
        { mode: "dual", panes: 2, accessibleName: qsTranslate("Main", "2분할") }
    ]

    implicitHeight: Theme.topBarHeight
    height: Theme.topBarHeight
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0

    background: Rectangle {
        color: Theme.surface

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.border
        }
    }

    RowLayout {
        id: headerContent
        objectName: "headerContent"
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        spacing: Theme.spacingSm
        enabled: !settingsDrawer.open

        RowLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: Theme.spacingXs

            // The slot is as wide as the artwork at the logo height: 90 px
            // for the 592 x 112 wordmark, without a gap for any other shape.
            Image {
                id: headerLogo
                objectName: "headerLogo"
                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: window.headerLogoHeight
                Layout.maximumHeight: window.headerLogoHeight
                Layout.preferredWidth: Math.round((headerLogo.implicitHeight > 0
                    ? headerLogo.implicitWidth / headerLogo.implicitHeight : 592 / 112) * window.headerLogoHeight)
                source: "qrc:/icons/pavo-logo.png"
                sourceSize.width: 592
                sourceSize.height: 112
                fillMode: Image.PreserveAspectFit
                Accessible.name: qsTranslate("Main", "PAVO")
            }

            Label {
                objectName: "headerTitle"
                Layout.alignment: Qt.AlignVCenter
                text: qsTranslate("Main", "Camera Manager")
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSizeBody
            }
        }

        Item {
            id: headerRightSlot
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredHeight: window.headerControlHeight
            Layout.alignment: Qt.AlignVCenter

            RowLayout {
                anchors.fill: parent
                spacing: Theme.spacingMd

                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                }

                RowLayout {
                    id: splitCluster
                    objectName: "splitCluster"
                    Layout.fillWidth: false
                    Layout.alignment: Qt.AlignVCenter
                    spacing: Theme.spacingSm

                    // Declared one by one rather than repeated: a language
                    // change re-reads the options, and a repeater would
                    // destroy its buttons under the layout.
                    SplitModeButton {
                        modelData: headerBar.splitOptions[0]
                    }

                    SplitModeButton {
                        modelData: headerBar.splitOptions[1]
                    }
                }

                RowLayout {
                    id: headerTrailingCluster
                    Layout.fillWidth: false
                    Layout.alignment: Qt.AlignVCenter
                    spacing: Theme.spacingSm

                    LanguageComboBox {
                        id: langCombo
                    }
                }
            }
        }
    }

    // Above every control of the bar, so nothing under it hovers, shows a
    // tooltip or takes a click while the drawer is open.
    Rectangle {
        id: settingsChromeScrim
        objectName: "settingsChromeScrim"
        anchors.fill: parent
        z: 1000
        color: Theme.overlayScrim
        visible: settingsDrawer.open

        MouseArea {
            anchors.fill: parent
            enabled: settingsDrawer.open
            hoverEnabled: true
            cursorShape: Qt.ArrowCursor
            onClicked: settingsDrawer.open = false
        }
    }
}
