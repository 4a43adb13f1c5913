import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// A wireless camera's on/off image setting: a title and a switch that sends
// its new state to the camera at once. The switch shows the draft; only the
// operator's own toggle commits, never a change the binding or the drawer's
// resynchronisation makes.
RowLayout {
    id: row

    required property var drawer
    property string title: ""
    // -1 unset, 0 off, 1 on; unset shows off.
    property int draft: 0
    readonly property alias control: toggle
    property alias switchName: toggle.objectName
    property alias hoverName: toggleHover.objectName

    // The operator's toggle, after the drawer's resynchronisation let it.
    signal committed(bool on)

    spacing: Theme.spacingSm

    Label {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        text: row.title
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Switch {
        id: toggle

        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 44
        implicitHeight: 24
        padding: 0
        spacing: 0
        text: ""
        checked: row.draft > 0
        enabled: row.drawer.imageEnabled
        onToggled: {
            if (row.drawer.syncingDraft)
                return
            row.committed(checked)
        }

        HoverHandler {
            id: toggleHover
            enabled: toggle.enabled
            cursorShape: toggle.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        contentItem: Item { }

        indicator: Rectangle {
            objectName: "switchTrack"
            implicitWidth: 44
            implicitHeight: 24
            x: toggle.leftPadding
            y: (toggle.height - height) / 2
            radius: 12
            border.width: 1
            border.color: toggleHover.hovered && toggle.enabled ? Theme.primaryHover : Theme.borderSubtle
            color: toggle.checked ? (toggle.enabled ? Theme.primary : Theme.disabled)
                                  : (toggle.enabled ? Theme.surfaceRaised : Theme.surface)

            Rectangle {
                objectName: "switchKnob"
                width: 18
                height: 18
                radius: 9
                y: (parent.height - height) / 2
                x: toggle.checked ? parent.width - width - 3 : 3
                color: toggle.enabled ? Theme.textPrimary : Theme.disabled

                Behavior on x {
                    NumberAnimation { duration: 120; easing.type: Easing.OutCubic }
                }
            }
        }

        background: Item { }
    }
}
