import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The card that both environment gate windows show: title, message and one
// confirm button. The texts carry values read from the operating system's
// release file, so they are shown as plain text.
Rectangle {
    id: card
    objectName: "gateCard"

    property string title
    property string message
    property string confirmLabel
    signal confirmed()

    width: Math.min(parent.width - 48, 440)
    height: Math.min(column.implicitHeight + 48, parent.height - 48)
    anchors.centerIn: parent
    color: Theme.surface
    border.color: Theme.border
    border.width: 1
    radius: Theme.radiusLg

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: Theme.spacingLg
        spacing: Theme.spacingMd

        Label {
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeTitle
            font.bold: true
            wrapMode: Text.WordWrap
        }

        // The refusal text is longer than the card at the window's default
        // size; it scrolls instead of running under the button.
        Flickable {
            id: messageView
            objectName: "gateMessageView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: messageLabel.implicitHeight
            contentWidth: width
            contentHeight: messageLabel.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: messageView.contentHeight > messageView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Label {
                id: messageLabel
                width: messageView.width - Theme.scrollbarGutter
                text: card.message
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSizeBody
                wrapMode: Text.WordWrap
                lineHeight: 1.35
                lineHeightMode: Text.ProportionalHeight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.spacingSm
        }

        Button {
            id: confirmButton
            objectName: "confirmButton"
            Layout.alignment: Qt.AlignRight
            Layout.preferredHeight: 40
            // The implicit width without the background's own 120 px, so
            // that an empty label still gives a 120 px button.
            Layout.preferredWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding + 24)
            text: card.confirmLabel
            Accessible.name: text
            onClicked: card.confirmed()

            background: Rectangle {
                implicitWidth: 120
                implicitHeight: 40
                radius: Theme.radiusPill
                color: confirmButton.hovered ? Theme.primaryHover : Theme.primary
                border.color: Theme.primary
                border.width: 1
            }
            contentItem: Text {
                text: confirmButton.text
                textFormat: Text.PlainText
                color: Theme.textOnPrimary
                font.pixelSize: Theme.fontSizeBody
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
