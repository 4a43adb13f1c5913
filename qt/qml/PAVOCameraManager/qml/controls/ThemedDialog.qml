import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import PAVOCameraManager

// The chrome every dialog shares: a modal frame centred on the window's
// overlay, a header band with the title and a close button, an opaque body
// and a footer whose buttons stand on the right. The body has no implicit
// size of its own, so the dialog sets it from bodyHeight and takes its own
// height as header + body + footer. The three bands are opaque and square
// at the dialog's outer corners; the rounded background shows only under a
// transparent body of a dialog without footer.
Dialog {
    id: dialog
    objectName: "themedDialog"

    property string heading
    property real bodyHeight: 0
    // The close button closes; a dialog whose cancel rejects has it reject
    // as well.
    property bool closeRejects: false
    // A dialog without footer sizes itself; its body band may be left
    // transparent so that the background gives it colour and outline.
    property bool hasFooter: true
    property bool transparentBody: false
    // A title that may not fit the header (next to extra header actions)
    // is elided; every other title is short enough to stand whole.
    property bool elideTitle: false
    property real headerSpacing: Theme.spacingMd
    // One button needs no filler: a plain row at the footer's right edge.
    property bool plainFooterRow: false
    readonly property real headerHeight: Theme.dialogHeaderHeight
    readonly property real footerHeight: hasFooter ? footerRowItem.implicitHeight + 2 * Theme.spacingMd : 0

    default property alias bodyContent: body.content
    property alias headerActions: actionRow.data
    property alias footerLeading: leadingRow.data
    property alias footerButtons: buttonRow.data
    readonly property alias closeButton: closeButton
    // Each member names its close button and its footer row.
    property alias closeButtonName: closeButton.objectName
    property alias footerRowName: footerLayout.objectName
    readonly property alias footerRowItem: footerLayout

    parent: T.Overlay.overlay
    modal: true
    // Math.round takes a half pixel up, towards the window's bottom right.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Theme.dialogWidth
    height: headerHeight + bodyHeight + footerHeight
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
        implicitHeight: dialog.headerHeight
        height: dialog.headerHeight
        // Square at every corner: a rounded band, even one whose outer
        // corners are covered, lets the background's outline show at its
        // inner corners.
        color: Theme.surface
        radius: 0

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingLg
            anchors.rightMargin: Theme.spacingMd
            spacing: dialog.headerSpacing

            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.heading
                textFormat: Text.PlainText
                wrapMode: Text.NoWrap
                maximumLineCount: 1
                elide: dialog.elideTitle ? Text.ElideRight : Text.ElideNone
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
        color: dialog.transparentBody ? "transparent" : Theme.surface
    }

    footer: Rectangle {
        objectName: "dialogFooter"
        visible: dialog.hasFooter
        implicitWidth: dialog.width
        implicitHeight: dialog.footerHeight
        height: dialog.footerHeight
        color: Theme.surface
        radius: 0

        Rectangle {
            z: 2
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 1
            color: Theme.border
        }

        // The button row spans the footer, a filler first so that the
        // buttons stand at the right edge; a plain row holds one button
        // at the right edge alone.
        RowLayout {
            id: footerLayout
            anchors.left: dialog.plainFooterRow ? undefined : parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: dialog.plainFooterRow ? 0 : Theme.spacingLg
            anchors.rightMargin: Theme.spacingLg
            spacing: Theme.spacingSm

            Row {
                id: leadingRow
                visible: !dialog.plainFooterRow && children.length > 0
                spacing: Theme.spacingSm
            }

            Item {
                visible: !dialog.plainFooterRow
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
