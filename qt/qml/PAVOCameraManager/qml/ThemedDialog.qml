import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import PAVOCameraManager

// The chrome every dialog shares: a modal frame centred on the window's
// overlay, a header band with the title and a close button, an opaque body
// and a footer whose buttons stand on the right. The body has no implicit
// size of its own, so the dialog sets it from bodyHeight and takes its own
// height as header + body + footer.
Dialog {
    id: dialog
    objectName: "themedDialog"

    property string heading
    property int bodyHeight: 0
    // The close button rejects like a cancel button; a dialog without one
    // may have it close instead.
    property bool closeRejects: true

    default property alias bodyContent: body.content
    property alias headerActions: actionRow.data
    property alias footerLeading: leadingRow.data
    property alias footerButtons: buttonRow.data
    readonly property alias closeButton: closeButton

    parent: T.Overlay.overlay
    modal: true
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Theme.dialogWidth
    height: Theme.dialogHeaderHeight + bodyHeight + Theme.dialogFooterHeight
    title: ""
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    spacing: 0
    standardButtons: Dialog.NoButton

    background: Rectangle {
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        radius: Theme.radiusLg
    }

    header: Rectangle {
        objectName: "dialogHeader"
        implicitWidth: dialog.width
        implicitHeight: Theme.dialogHeaderHeight
        color: Theme.surface
        radius: Theme.radiusLg

        // Squares the band's lower corners; only the top ones stay round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.radiusLg
            color: Theme.surface
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingLg
            anchors.rightMargin: Theme.spacingMd
            spacing: Theme.spacingMd

            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.heading
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.pixelSize: Theme.fontSizeLabel
                font.bold: true
            }

            Row {
                id: actionRow
                spacing: Theme.spacingSm
                visible: children.length > 0
            }

            CloseIconButton {
                id: closeButton
                onClicked: dialog.closeRejects ? dialog.reject() : dialog.close()
            }
        }

        Rectangle {
            z: 2
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Theme.border
        }
    }

    contentItem: ThemedDialogBody {
        id: body
        implicitWidth: dialog.width
        implicitHeight: dialog.bodyHeight
        height: dialog.bodyHeight
    }

    footer: Rectangle {
        objectName: "dialogFooter"
        implicitWidth: dialog.width
        implicitHeight: Theme.dialogFooterHeight
        color: Theme.surface
        radius: Theme.radiusLg

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Theme.radiusLg
            color: Theme.surface
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: Theme.border
        }

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: Theme.spacingLg
            anchors.rightMargin: Theme.spacingLg
            spacing: Theme.spacingSm

            Row {
                id: leadingRow
                spacing: Theme.spacingSm
            }

            Item {
                Layout.fillWidth: true
            }

            Row {
                id: buttonRow
                objectName: "dialogButtonRow"
                spacing: Theme.spacingSm
            }
        }
    }
}
