import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The registration dialog's Wi-Fi password: the field, the bullets drawn
// over it while it shows no text of its own, and the eye button that shows
// the password in clear. The password lives only in the field and the
// join call. Its texts keep the main page's translation context.
Item {
    id: wifiPasswordRow
    objectName: "wifiPasswordRow"

    required property var dialog
    readonly property alias wifiPasswordField: wifiPasswordField

    readonly property int passwordVisibilityIconSize: 26
    readonly property int passwordVisibilityIconSourceSize: 52
    readonly property int passwordTextRightInset: passwordVisibilityIconSize + 2 * Theme.spacingSm

    Layout.fillWidth: true
    implicitHeight: 36

    TextField {
        id: wifiPasswordField
        objectName: "wifiPasswordField"

        // The field draws its own text while it has the
        // focus or shows the password in clear; otherwise
        // the overlay draws the bullets, cut short before
        // the eye button.
        readonly property bool overlayDrawn: !activeFocus && text !== ""
            && !wifiPasswordRow.dialog.wifiPasswordVisible

        z: 2
        anchors.fill: parent
        enabled: wifiPasswordRow.dialog.wifiPasswordFieldEnabled
        echoMode: wifiPasswordRow.dialog.wifiPasswordVisible ? TextInput.Normal : TextInput.Password
        passwordCharacter: "\u2022"
        placeholderText: qsTranslate("Main", "Wi-Fi 비밀번호")
        placeholderTextColor: enabled ? Theme.textMutedOverlay : Theme.controlDisabledText
        selectByMouse: true
        font.pixelSize: Theme.controlFontSize
        leftPadding: Theme.spacingSm
        rightPadding: wifiPasswordRow.passwordTextRightInset
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        color: !enabled ? Theme.controlDisabledText
             : overlayDrawn ? "transparent"
             : Theme.textPrimary
        selectionColor: Theme.primary
        selectedTextColor: Theme.textOnPrimary

        background: Rectangle {
            implicitHeight: 36
            radius: Theme.radiusMd
            color: wifiPasswordField.enabled ? Theme.surfaceRaised : Theme.controlDisabledBackground
            border.width: 1
            border.color: !wifiPasswordField.enabled ? Theme.controlDisabledBorder
                        : wifiPasswordField.activeFocus ? Theme.primary
                        : Theme.borderSubtle
        }

        Keys.onReturnPressed: (event) => {
            event.accepted = true
            wifiPasswordRow.dialog.submitWifiConnect()
        }
        Keys.onEnterPressed: (event) => {
            event.accepted = true
            wifiPasswordRow.dialog.submitWifiConnect()
        }
    }

    Item {
        id: wifiPasswordDisplayOverlay
        objectName: "wifiPasswordDisplayOverlay"
        z: 3
        enabled: false
        anchors.left: parent.left
        anchors.right: wifiPasswordVisibilityButton.left
        anchors.verticalCenter: parent.verticalCenter
        height: wifiPasswordField.height
        visible: !wifiPasswordField.activeFocus && wifiPasswordField.length > 0
            && !wifiPasswordRow.dialog.wifiPasswordVisible
        clip: true

        Text {
            objectName: "wifiPasswordOverlayText"
            anchors.fill: parent
            leftPadding: Theme.spacingSm
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: wifiPasswordField.font.family
            font.pixelSize: Theme.controlFontSize
            color: wifiPasswordField.enabled ? Theme.textPrimary : Theme.controlDisabledText
            // Bullets only: the password itself stays in
            // the field.
            text: parent.visible ? "\u2022".repeat(wifiPasswordField.length) : ""
        }
    }

    Item {
        id: wifiPasswordVisibilityButton
        objectName: "wifiPasswordVisibilityButton"

        readonly property bool buttonEnabled: wifiPasswordRow.dialog.wifiPasswordFieldEnabled
        readonly property string accessibleName: wifiPasswordRow.dialog.wifiPasswordVisible
            ? qsTranslate("Main", "비밀번호 숨기기") : qsTranslate("Main", "비밀번호 표시")

        z: 4
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: wifiPasswordRow.passwordTextRightInset
        height: wifiPasswordRow.height
        enabled: buttonEnabled

        Accessible.role: Accessible.Button
        Accessible.name: accessibleName

        ToolTip.visible: wifiPasswordVisibilityHover.hovered && buttonEnabled
        ToolTip.text: accessibleName
        ToolTip.delay: 400

        HoverHandler {
            id: wifiPasswordVisibilityHover
            objectName: "wifiPasswordVisibilityHover"
            enabled: wifiPasswordVisibilityButton.buttonEnabled
            cursorShape: Qt.PointingHandCursor
        }

        MouseArea {
            objectName: "wifiPasswordVisibilityArea"
            anchors.fill: parent
            enabled: wifiPasswordVisibilityButton.buttonEnabled
            onClicked: wifiPasswordRow.dialog.wifiPasswordVisible = !wifiPasswordRow.dialog.wifiPasswordVisible
        }

        Image {
            objectName: "wifiPasswordVisibilityIcon"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            width: wifiPasswordRow.passwordVisibilityIconSize
            height: wifiPasswordRow.passwordVisibilityIconSize
            sourceSize.width: wifiPasswordRow.passwordVisibilityIconSourceSize
            sourceSize.height: wifiPasswordRow.passwordVisibilityIconSourceSize
            fillMode: Image.PreserveAspectFit
            source: wifiPasswordRow.dialog.wifiPasswordVisible ? "qrc:/icons/eye-off.png"
                                                               : "qrc:/icons/eye.png"
            opacity: wifiPasswordVisibilityButton.buttonEnabled ? 1.0 : 0.7
        }
    }
}
