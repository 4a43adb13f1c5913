import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// One channel of the congestion table: the channel, five dots of which the
// survey's score are lit in the level's colour, the level's name and the
// number of access points; the network names heard there show on hover.
// The names come from other people's access points: plain text only.
Rectangle {
    id: congestionRow
    objectName: "congestionRow"

    property var entry: ({})
    property int position: 0
    property bool refreshing: false
    property string levelName: ""

    readonly property int score: {
        const value = Number(entry ? entry.score : undefined)
        return isFinite(value) ? value : 0
    }
    readonly property color levelColor: (entry && entry.levelColor) ? entry.levelColor : Theme.borderSubtle
    readonly property bool hasApTooltip: Number(entry ? entry.apCount : 0) > 0
    readonly property int dotsColumnWidth: 56
    readonly property bool hovered: rowHover.hovered

    color: hovered && !refreshing ? Theme.controlHover
         : position % 2 === 0 ? Theme.surface : "transparent"

    HoverHandler {
        id: rowHover
        enabled: !congestionRow.refreshing
        cursorShape: Qt.ArrowCursor
    }

    ToolTip.visible: hovered && hasApTooltip && !refreshing
    ToolTip.delay: 300
    ToolTip.text: (entry && entry.ssidText) ? entry.ssidText : qsTranslate("SettingsDrawer", "SSID 정보 없음")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSm
        anchors.rightMargin: Theme.spacingSm
        spacing: Theme.spacingSm

        Label {
            objectName: "congestionChannelCell"
            Layout.preferredWidth: 48
            Layout.fillHeight: true
            text: String(congestionRow.entry ? congestionRow.entry.channel : "")
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeBody
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Row {
                anchors.centerIn: parent
                spacing: Theme.spacingSm

                Item {
                    width: congestionRow.dotsColumnWidth
                    height: 8
                    anchors.verticalCenter: parent.verticalCenter

                    Row {
                        anchors.centerIn: parent
                        spacing: 4

                        Repeater {
                            model: 5

                            Rectangle {
                                objectName: "congestionDot"
                                readonly property bool lit: index < congestionRow.score
                                width: 8
                                height: 8
                                radius: 4
                                border.width: 1
                                border.color: lit ? congestionRow.levelColor : Theme.borderSubtle
                                color: lit ? congestionRow.levelColor : "transparent"
                            }
                        }
                    }
                }

                Label {
                    objectName: "congestionLevelCell"
                    width: 72
                    anchors.verticalCenter: parent.verticalCenter
                    text: congestionRow.levelName
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontSizeCaption
                    elide: Text.ElideRight
                }
            }
        }

        Label {
            objectName: "congestionApCell"
            Layout.preferredWidth: 72
            text: String(congestionRow.entry ? congestionRow.entry.apCount : "")
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
        }
    }
}
