import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// Asks for the Wi-Fi password of one registered wireless camera's access
// point. The camera manager asks for it and withdraws it; the page's
// handlers set registeredCameraId and open or close it. The network is the
// camera's own and cannot be chosen here. The typed password lives in the
// field alone and goes nowhere but the join call: it is never copied into a
// property, and the field is emptied on every close and whenever the
// prompt turns to another camera. The join's progress shows on the tile.
ThemedDialog {
    id: wirelessWifiPasswordDialog
    objectName: "wirelessWifiPasswordDialog"

    property string registeredCameraId: ""
    property bool passwordVisible: false
    // Set right before a close that must not count as a cancel: a started
    // join, or the manager's withdrawal.
    property bool passwordSubmitted: false
    property string connectError: ""
    // The name lookup has no change signal of its own: every request makes
    // it run again, so the shown network is the one the manager expects now.
    property int targetLookupRev: 0

    readonly property string targetSsid: {
        void targetLookupRev
        if (registeredCameraId === "")
            return ""
        const name = camera.expectedWirelessSsid(registeredCameraId)
        return (name === undefined || name === null) ? "" : String(name)
    }
    readonly property bool hasFixedTarget: targetSsid !== ""
    // Any join of the Wi-Fi service blocks a new one, not only one of ours.
    readonly property bool joinRunning: typeof wifiConnect !== "undefined" && wifiConnect
                                        ? !!wifiConnect.connecting : false
    readonly property bool canSubmitPassword: hasFixedTarget && wirelessWifiPasswordField.text !== ""
                                              && registeredCameraId !== "" && !joinRunning

    readonly property real wifiPwHeaderHeight: headerHeight
    readonly property real wifiPwFieldHeight: 40
    readonly property real wifiPwBodyHeight: wifiPwBodyColumn.implicitHeight + 2 * Theme.spacingMd
    readonly property real wifiPwFooterHeight: footerHeight
    readonly property alias passwordField: wirelessWifiPasswordField

    width: Theme.dialogWidthNarrow
    heading: qsTranslate("Main", "카메라 Wi-Fi 비밀번호")
    bodyHeight: wifiPwBodyHeight
    closeButtonName: "wifiPwCloseButton"
    footerRowName: "wifiPwFooterRow"

    // The page's request handler. A request for another camera while open
    // turns the prompt to that camera and drops what was typed, so that a
    // password meant for one camera never joins another's network.
    function showFor(regId) {
        const id = (regId === undefined || regId === null) ? "" : String(regId)
        if (visible && id !== registeredCameraId)
            wirelessWifiPasswordField.clear()
        registeredCameraId = id
        targetLookupRev += 1
        passwordVisible = false
        connectError = ""
        open()
    }

    // The page's withdrawal handler: the link to that camera came up.
    function withdrawFor(regId) {
        const id = (regId === undefined || regId === null) ? "" : String(regId)
        if (!visible || id !== registeredCameraId)
            return
        passwordSubmitted = true
        close()
    }

    function submitPassword() {
        if (!canSubmitPassword)
            return
        connectError = ""
        // Exactly as typed: a password may begin or end with a space.
        if (camera.connectWirelessWifiWithPassword(registeredCameraId, wirelessWifiPasswordField.text)) {
            passwordSubmitted = true
            close()
            return
        }
        const wifiStatus = typeof wifiConnect !== "undefined" && wifiConnect ? wifiConnect.statusMessage : ""
        if (wifiStatus)
            connectError = String(wifiStatus)
        else if (camera.statusMessage)
            connectError = String(camera.statusMessage)
        else
            connectError = qsTranslate("Main", "카메라 Wi-Fi에 연결할 수 없습니다.")
    }

    onOpened: {
        wirelessWifiPasswordField.clear()
        passwordVisible = false
        passwordSubmitted = false
        if (hasFixedTarget)
            wirelessWifiPasswordField.forceActiveFocus()
    }

    onClosed: {
        wirelessWifiPasswordField.clear()
        passwordVisible = false
        connectError = ""
        if (!passwordSubmitted)
            camera.cancelWirelessWifiPasswordDialog(registeredCameraId)
        passwordSubmitted = false
    }

    footerButtons: [
        DialogButton {
            objectName: "wifiPwCancelButton"
            kind: "secondary"
            text: qsTranslate("Main", "취소")
            onClicked: wirelessWifiPasswordDialog.close()
        },
        DialogButton {
            objectName: "wirelessWifiPasswordConnectButton"
            kind: "primary"
            visible: wirelessWifiPasswordDialog.hasFixedTarget
            enabled: wirelessWifiPasswordDialog.canSubmitPassword
            text: qsTranslate("Main", "연결")
            onClicked: wirelessWifiPasswordDialog.submitPassword()
        }
    ]

    ColumnLayout {
        id: wifiPwBodyColumn
        objectName: "wifiPwBodyColumn"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: Theme.spacingLg
        anchors.rightMargin: Theme.spacingLg
        anchors.topMargin: Theme.spacingMd
        spacing: Theme.spacingSm

        Label {
            objectName: "wifiPwTargetLabel"
            Layout.fillWidth: true
            visible: wirelessWifiPasswordDialog.hasFixedTarget
            text: qsTranslate("Main", "대상 Wi-Fi: %1").arg(wirelessWifiPasswordDialog.targetSsid)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeCaption
            font.bold: true
        }

        Label {
            objectName: "wifiPwNoNameLabel"
            Layout.fillWidth: true
            visible: !wirelessWifiPasswordDialog.hasFixedTarget
            text: qsTranslate("Main", "카메라 Wi-Fi 이름이 없습니다. PC에서 해당 카메라 Wi-Fi에 직접 연결하세요. 미리보기가 성공하면 복구됩니다.")
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
        }

        Item {
            id: wifiPwPasswordRow
            objectName: "wifiPwPasswordRow"
            Layout.fillWidth: true
            Layout.preferredHeight: wirelessWifiPasswordDialog.wifiPwFieldHeight
            Layout.topMargin: Theme.spacingSm
            visible: wirelessWifiPasswordDialog.hasFixedTarget

            readonly property int passwordVisibilityIconSize: 22
            readonly property int passwordTextRightInset: passwordVisibilityIconSize + Theme.spacingSm + Theme.spacingSm

            TextField {
                id: wirelessWifiPasswordField
                objectName: "wirelessWifiPasswordField"
                anchors.fill: parent
                leftPadding: Theme.spacingSm
                rightPadding: wifiPwPasswordRow.passwordTextRightInset
                selectByMouse: true
                echoMode: wirelessWifiPasswordDialog.passwordVisible ? TextInput.Normal : TextInput.Password
                passwordCharacter: "\u2022"
                // Keeps the password out of input-method prediction and
                // learning.
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                color: Theme.textPrimary
                font.pixelSize: Theme.fontSizeBody
                placeholderText: qsTranslate("Main", "초기 비밀번호: %1").arg(settingsStore.defaultWifiPassword || "")
                placeholderTextColor: Theme.textMutedOverlay
                selectionColor: Theme.primary
                selectedTextColor: Theme.textOnPrimary
                verticalAlignment: TextInput.AlignVCenter

                background: Rectangle {
                    implicitHeight: wirelessWifiPasswordDialog.wifiPwFieldHeight
                    radius: Theme.radiusMd
                    color: Theme.surfaceRaised
                    border.width: 1
                    border.color: wirelessWifiPasswordField.activeFocus ? Theme.primary : Theme.borderSubtle
                }

                // The key ends here either way: it must not reach the dialog.
                Keys.onReturnPressed: (event) => {
                    event.accepted = true
                    wirelessWifiPasswordDialog.submitPassword()
                }
                Keys.onEnterPressed: (event) => {
                    event.accepted = true
                    wirelessWifiPasswordDialog.submitPassword()
                }
            }

            Item {
                id: wifiPwVisibilityToggle
                objectName: "wifiPwVisibilityToggle"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: wifiPwPasswordRow.passwordTextRightInset
                height: parent.height

                Accessible.role: Accessible.Button
                Accessible.name: wirelessWifiPasswordDialog.passwordVisible
                                 ? qsTranslate("Main", "비밀번호 숨기기")
                                 : qsTranslate("Main", "비밀번호 표시")

                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }

                // A mouse area takes no keyboard focus: the field keeps it.
                MouseArea {
                    anchors.fill: parent
                    onClicked: wirelessWifiPasswordDialog.passwordVisible = !wirelessWifiPasswordDialog.passwordVisible
                }

                Image {
                    objectName: "wifiPwEyeIcon"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacingSm
                    anchors.verticalCenter: parent.verticalCenter
                    width: wifiPwPasswordRow.passwordVisibilityIconSize
                    height: wifiPwPasswordRow.passwordVisibilityIconSize
                    sourceSize.width: 2 * wifiPwPasswordRow.passwordVisibilityIconSize
                    sourceSize.height: 2 * wifiPwPasswordRow.passwordVisibilityIconSize
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    source: wirelessWifiPasswordDialog.passwordVisible ? "qrc:/icons/eye-off.png" : "qrc:/icons/eye.png"
                }
            }
        }

        Label {
            objectName: "wifiPwErrorLabel"
            Layout.fillWidth: true
            visible: wirelessWifiPasswordDialog.connectError !== ""
            text: wirelessWifiPasswordDialog.connectError
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.dangerText
            font.pixelSize: Theme.fontSizeCaption
        }
    }
}
