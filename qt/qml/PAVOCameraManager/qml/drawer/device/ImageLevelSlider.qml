import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// One image level (brightness or sensitivity) in whole steps: a title, the
// current step and a slider that edits the level draft. Moves only edit the
// draft; a press that ends commits the final step once (the drawer decides
// whether that reaches the camera at once). The slider's value is bound to
// the draft until a gesture writes it; after that the drawer's
// resynchronisation writes it explicitly. A draft below 0 is a level nobody
// read or sent: no number and no handle, until the operator sets one.
ColumnLayout {
    id: block

    required property var drawer
    property string title: ""
    property int to: 9
    property int draft: 0
    readonly property bool known: draft >= 0
    readonly property alias control: slider
    property alias sliderName: slider.objectName
    property alias hoverName: sliderHover.objectName

    signal movedTo(int level)
    signal releasedAt(int level)

    function wholeStep() {
        return Math.floor(slider.value + 0.5)
    }

    spacing: Theme.settingsSectionDescToControl
    enabled: drawer.imageEnabled
    opacity: drawer.imageEnabled ? 1.0 : 0.72

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingSm

        Label {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: block.title
            textFormat: Text.PlainText
            color: block.drawer.imageEnabled ? Theme.textPrimary : Theme.disabled
            font.pixelSize: Theme.fontSizeCaption
            elide: Text.ElideRight
        }

        Label {
            objectName: "levelReadout"
            Layout.minimumWidth: Theme.spacingMd + Theme.spacingXs
            Layout.preferredWidth: Theme.spacingMd + Theme.spacingXs
            Layout.alignment: Qt.AlignVCenter
            text: block.known ? String(Math.floor(slider.value + 0.5)) : "–"
            textFormat: Text.PlainText
            color: block.drawer.imageEnabled ? Theme.textSecondary : Theme.disabled
            font.pixelSize: Theme.fontSizeCaption
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
        }
    }

    Slider {
        id: slider

        Layout.fillWidth: true
        orientation: Qt.Horizontal
        from: 0
        to: block.to
        stepSize: 1
        snapMode: Slider.SnapAlways
        live: true
        // The track and the handle declare no implicit size: the padding
        // leaves room for the whole 16 px handle, so nothing clips it.
        padding: 6
        implicitHeight: 16 + topPadding + bottomPadding
        value: block.draft
        enabled: block.drawer.imageEnabled

        onMoved: {
            const level = block.wholeStep()
            if (value !== level)
                value = level
            block.movedTo(level)
        }
        onPressedChanged: {
            if (pressed || block.drawer.syncingDraft)
                return
            const level = block.wholeStep()
            value = level
            block.releasedAt(level)
        }

        HoverHandler {
            id: sliderHover
            enabled: slider.enabled
            cursorShape: slider.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        background: Rectangle {
            objectName: "levelTrack"
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Theme.borderSubtle

            Rectangle {
                objectName: "levelFill"
                width: block.known ? slider.visualPosition * parent.width : 0
                height: parent.height
                radius: 2
                color: slider.enabled ? Theme.primary : Theme.disabled
            }
        }

        handle: Rectangle {
            objectName: "levelHandle"
            visible: block.known
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 16
            height: 16
            radius: 8
            color: !slider.enabled ? Theme.disabled : sliderHover.hovered ? Theme.primaryHover : Theme.textPrimary
            border.color: !slider.enabled ? Theme.controlDisabledBorder
                        : sliderHover.hovered ? Theme.primaryHover : Theme.primary
        }
    }
}
