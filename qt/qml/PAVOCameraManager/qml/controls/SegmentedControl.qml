import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// Mutually exclusive options side by side in a rounded track. Controlled:
// it shows the option whose id equals currentId and reports taps through
// optionSelected, but never changes currentId itself. A Control rather than
// a bare item so its labels take the window's font.
Control {
    id: control
    objectName: "segmentedControl"

    property var options: []
    property string currentId: ""
    signal optionSelected(string id)

    readonly property int segmentCount: options ? options.length : 0
    readonly property real segmentWidth: segmentRow.width > 0
        ? (segmentRow.width - Theme.segmentGap * (segmentCount - 1)) / Math.max(1, segmentCount)
        : 0

    // Exact comparison: a numeric id never matches the string currentId.
    function isSelected(option) {
        return !!option && option.id === control.currentId
    }

    Layout.fillWidth: true
    implicitHeight: Theme.segmentedControlHeight
    padding: 0
    opacity: enabled ? 1.0 : 0.72

    background: Rectangle {
        id: track
        objectName: "segmentTrack"
        width: control.width
        height: control.implicitHeight
        radius: Theme.radiusMd
        color: Theme.surfaceSunken
        border.width: 1
        border.color: Theme.borderSubtle

        Row {
            id: segmentRow
            anchors.fill: parent
            anchors.margins: Theme.segmentGap
            spacing: Theme.segmentGap

            Repeater {
                model: control.options

                delegate: Rectangle {
                    id: segment
                    objectName: "segment_" + index

                    required property var modelData
                    required property int index
                    readonly property bool selected: control.isSelected(modelData)
                    readonly property string iconUrl: modelData && modelData.iconSource
                        ? String(modelData.iconSource) : ""

                    width: control.segmentWidth
                    height: segmentRow.height
                    radius: Theme.radiusSm
                    border.width: 1
                    border.color: control.enabled && selected ? Theme.primary : "transparent"
                    color: control.enabled
                        ? (selected ? Theme.primary : (hover.hovered ? Theme.controlHover : "transparent"))
                        : (selected ? Theme.surfaceRaised : "transparent")

                    // No clipping: a label wider than its segment spills over
                    // its edges rather than being cut.
                    Row {
                        anchors.centerIn: parent
                        spacing: Theme.spacingXs

                        Image {
                            objectName: "segmentIcon"
                            visible: segment.iconUrl !== ""
                            anchors.verticalCenter: parent.verticalCenter
                            width: Theme.segmentIconSize
                            height: Theme.segmentIconSize
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                            source: segment.iconUrl
                        }

                        Text {
                            objectName: "segmentLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: segment.modelData && segment.modelData.label !== undefined
                                ? String(segment.modelData.label) : ""
                            textFormat: Text.PlainText
                            font.family: control.font.family
                            font.pixelSize: Theme.fontSizeCaption
                            font.bold: control.enabled && segment.selected
                            horizontalAlignment: Text.AlignHCenter
                            color: !control.enabled ? Theme.disabled
                                 : segment.selected ? Theme.textOnPrimary : Theme.textMutedOverlay
                        }
                    }

                    HoverHandler {
                        id: hover
                        enabled: control.enabled
                        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                    }

                    TapHandler {
                        enabled: control.enabled
                        onTapped: control.optionSelected(segment.modelData ? segment.modelData.id : "")
                    }
                }
            }
        }
    }
}
