import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The page's left panel: its width slides between 0 and the expanded width,
// and its content column keeps a fixed width anchored to the moving right
// edge, so a slide clips the content instead of laying it out again.
Rectangle {
    id: sidePanel
    objectName: "devicePanel"

    Layout.fillHeight: true
    Layout.minimumWidth: 0
    Layout.preferredWidth: window.devicePanelLayoutWidth
    clip: true
    color: Theme.background

    // The title row's text buttons sit close, so that the title keeps its
    // whole width in every language ("Cameras", "Reconnect", "Register").
    readonly property int titleButtonPadding: Theme.spacingXs

    Behavior on Layout.preferredWidth {
        NumberAnimation {
            duration: 220
            easing.type: Easing.OutCubic
        }
    }

    // Follows the target width, not the animated one: gone the moment a
    // collapse begins, there the moment an expansion begins.
    Rectangle {
        objectName: "devicePanelEdge"
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
        visible: window.devicePanelLayoutWidth > 0
    }

    ColumnLayout {
        id: panelColumn
        objectName: "devicePanelColumn"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        anchors.topMargin: Theme.spacingMd
        anchors.rightMargin: Theme.spacingMd
        anchors.bottomMargin: Theme.bottomControlInset
        width: window.devicePanelExpandedWidth - 2 * Theme.spacingMd
        spacing: Theme.spacingMd
        visible: window.devicePanelVisible
        opacity: window.devicePanelVisible ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXs

            Label {
                objectName: "devicePanelTitle"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.alignment: Qt.AlignVCenter
                text: qsTranslate("Main", "카메라")
                color: Theme.textPrimary
                font.pixelSize: Theme.fontSizeLabel
                font.bold: true
                elide: Text.ElideRight
            }

            // Its hover tracker stays on while the button is disabled, so the
            // operator learns why there is nothing to reconnect.
            Button {
                id: wiredReconnectHeaderButton
                objectName: "wiredReconnectHeaderButton"

                readonly property bool lit: hovered || wiredReconnectHover.hovered

                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: window.headerControlHeight
                Layout.maximumHeight: window.headerControlHeight
                enabled: !!camera.wiredReconnectCandidatesAvailable
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                padding: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: sidePanel.titleButtonPadding
                rightPadding: sidePanel.titleButtonPadding
                text: qsTranslate("Main", "재연결")

                Accessible.role: Accessible.Button
                Accessible.name: qsTranslate("Main", "재연결")
                ToolTip.visible: wiredReconnectHover.hovered
                ToolTip.text: camera.wiredReconnectCandidatesAvailable
                    ? qsTranslate("Main", "인식된 USB 카메라를 S/N로 재연결")
                    : qsTranslate("Main", "재연결할 카메라가 없습니다")
                ToolTip.delay: 500

                onClicked: camera.openWiredReconnectDialog()

                HoverHandler {
                    id: wiredReconnectHover
                    enabled: true
                    cursorShape: wiredReconnectHeaderButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                }

                contentItem: Label {
                    text: wiredReconnectHeaderButton.text
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: !wiredReconnectHeaderButton.enabled ? Theme.disabled
                         : (wiredReconnectHeaderButton.lit || wiredReconnectHeaderButton.down) ? Theme.textPrimary
                         : Theme.textSecondary
                }

                background: Rectangle {
                    implicitHeight: window.headerControlHeight
                    implicitWidth: wiredReconnectHeaderButton.contentItem.implicitWidth + 2 * sidePanel.titleButtonPadding
                    radius: Theme.radiusSm
                    border.width: 0
                    color: wiredReconnectHeaderButton.down ? Theme.controlPressed
                         : wiredReconnectHeaderButton.lit ? Theme.controlHover
                         : "transparent"
                }
            }

            Button {
                id: registerCameraButton
                objectName: "registerCameraButton"

                Layout.alignment: Qt.AlignVCenter
                Layout.preferredHeight: window.headerControlHeight
                Layout.maximumHeight: window.headerControlHeight
                focusPolicy: Qt.StrongFocus
                padding: 0
                topPadding: 0
                bottomPadding: 0
                leftPadding: sidePanel.titleButtonPadding
                rightPadding: sidePanel.titleButtonPadding
                text: qsTranslate("Main", "등록")

                Accessible.role: Accessible.Button
                Accessible.name: qsTranslate("Main", "카메라 등록")
                ToolTip.visible: registerCameraHover.hovered && enabled
                ToolTip.text: qsTranslate("Main", "연결 방식과 모델을 선택해 카메라를 등록합니다")
                ToolTip.delay: 500

                // The dialog restores its own defaults when it opens.
                onClicked: registerWizardDialog.open()

                HoverHandler {
                    id: registerCameraHover
                    enabled: registerCameraButton.enabled
                    cursorShape: registerCameraButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                }

                contentItem: Label {
                    text: registerCameraButton.text
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: registerCameraButton.activeFocus ? 0.92 : 1.0
                    color: !registerCameraButton.enabled ? Theme.disabled
                         : (registerCameraButton.hovered || registerCameraButton.activeFocus
                            || registerCameraButton.down) ? Theme.primaryHover
                         : Theme.primary
                }

                background: Rectangle {
                    implicitHeight: window.headerControlHeight
                    implicitWidth: registerCameraButton.contentItem.implicitWidth + 2 * sidePanel.titleButtonPadding
                    radius: Theme.radiusSm
                    border.width: 0
                    color: !registerCameraButton.enabled ? "transparent"
                         : registerCameraButton.down ? Theme.controlPressed
                         : registerCameraButton.hovered ? Theme.controlHover
                         : "transparent"
                }
            }
        }

        RegisteredCameraList { }

        RecordingFolderFooter { }
    }
}
