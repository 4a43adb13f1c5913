import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// How crowded each 2.4 GHz channel is as this PC hears it: one line per
// channel of the survey service's rows, a legend and a note. It starts a
// survey when it opens, asks once more when the first answer has no access
// point, and otherwise surveys only on the refresh button. It neither sorts
// nor rates anything itself: the service's rows are drawn as they stand.
ThemedDialog {
    id: wifiCongestionDialog
    objectName: "wifiCongestionDialog"

    // The one retry after an opening, shortened by tests.
    property int emptyRetryIntervalMs: 1800

    width: parent ? Math.max(480, Math.min(680, parent.width - 80)) : 560
    height: parent ? Math.max(420, Math.min(604, parent.height - 100)) : 520
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    bodyHeight: height - headerHeight
    heading: qsTranslate("SettingsDrawer", "Wi-Fi 채널 현황")
    hasFooter: false
    transparentBody: true
    elideTitle: true
    headerSpacing: Theme.spacingSm
    closeButtonName: "wifiCongestionCloseButton"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    readonly property bool refreshing: wifiChannelSurvey.refreshing

    function levelText(level) {
        if (level === "veryLow")
            return qsTranslate("SettingsDrawer", "매우 낮음")
        if (level === "low")
            return qsTranslate("SettingsDrawer", "낮음")
        if (level === "medium")
            return qsTranslate("SettingsDrawer", "보통")
        if (level === "high")
            return qsTranslate("SettingsDrawer", "높음")
        return qsTranslate("SettingsDrawer", "매우 높음")
    }

    function hasApRows() {
        const rows = wifiChannelSurvey.rows || []
        for (let i = 0; i < rows.length; ++i) {
            if (Number(rows[i].apCount) > 0)
                return true
        }
        return false
    }

    onOpened: {
        if (!wifiChannelSurvey.refreshing)
            wifiChannelSurvey.refresh()
        wifiCongestionEmptyRetryTimer.restart()
    }
    onClosed: wifiCongestionEmptyRetryTimer.stop()

    property Timer retryTimer: Timer {
        id: wifiCongestionEmptyRetryTimer
        objectName: "wifiCongestionEmptyRetryTimer"
        interval: wifiCongestionDialog.emptyRetryIntervalMs
        repeat: false
        onTriggered: {
            if (!wifiCongestionDialog.visible)
                return
            if (!wifiCongestionDialog.hasApRows() && !wifiChannelSurvey.refreshing)
                wifiChannelSurvey.refresh()
        }
    }

    headerActions: [
        OutlineActionButton {
            id: wifiCongestionRefreshButton
            objectName: "wifiCongestionRefreshButton"
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            sidePadding: Theme.spacingSm
            text: wifiCongestionDialog.refreshing ? qsTranslate("SettingsDrawer", "조회 중…")
                                                  : qsTranslate("SettingsDrawer", "새로고침")
            enabled: !wifiCongestionDialog.refreshing
            onClicked: wifiChannelSurvey.refresh()
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingMd
        spacing: Theme.spacingSm

        Label {
            objectName: "wifiCongestionErrorLabel"
            Layout.fillWidth: true
            visible: text !== ""
            text: wifiChannelSurvey.errorMessage
            textFormat: Text.PlainText
            color: Theme.dangerText
            font.pixelSize: Theme.settingsSectionDescSize
            wrapMode: Text.WordWrap
        }

        Rectangle {
            objectName: "wifiCongestionTableFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: Theme.radiusMd
            color: Theme.surfaceSunken
            border.width: 1
            border.color: Theme.borderSubtle
            clip: true

            Column {
                id: wifiCongestionTableLayout
                objectName: "wifiCongestionTableLayout"
                anchors.fill: parent
                // Inside the frame's outline, which the lines would cover.
                anchors.margins: 1

                readonly property int listHeight: Math.floor(height - 36)
                readonly property int rowHeight: Math.max(30, Math.min(36, Math.floor(listHeight / 11)))

                Rectangle {
                    width: parent.width
                    height: 36
                    color: Theme.surface

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Theme.spacingSm
                        anchors.rightMargin: Theme.spacingSm
                        spacing: Theme.spacingSm

                        CongestionHeaderLabel {
                            Layout.preferredWidth: 48
                            text: qsTranslate("SettingsDrawer", "채널")
                        }
                        CongestionHeaderLabel {
                            Layout.fillWidth: true
                            text: qsTranslate("SettingsDrawer", "혼잡도")
                        }
                        CongestionHeaderLabel {
                            Layout.preferredWidth: 72
                            text: qsTranslate("SettingsDrawer", "주변 AP")
                        }
                    }
                }

                Flickable {
                    id: congestionList
                    objectName: "wifiCongestionList"
                    width: parent.width
                    height: wifiCongestionTableLayout.listHeight
                    clip: true
                    contentWidth: width
                    contentHeight: congestionRowsColumn.height
                    boundsBehavior: Flickable.StopAtBounds
                    interactive: contentHeight > height

                    Column {
                        id: congestionRowsColumn
                        objectName: "congestionRowsColumn"
                        width: congestionList.width

                        Repeater {
                            model: wifiChannelSurvey.rows

                            WifiCongestionRow {
                                width: congestionRowsColumn.width
                                height: wifiCongestionTableLayout.rowHeight
                                entry: modelData
                                position: index
                                refreshing: wifiCongestionDialog.refreshing
                                levelName: wifiCongestionDialog.levelText(modelData.level)
                            }
                        }
                    }
                }
            }

            Rectangle {
                objectName: "wifiCongestionDimLayer"
                anchors.fill: parent
                z: 10
                color: "#99000000"
                visible: wifiCongestionDialog.refreshing
            }
        }

        Flow {
            objectName: "wifiCongestionLegend"
            Layout.fillWidth: true
            spacing: Theme.spacingSm

            Label {
                height: 16
                verticalAlignment: Text.AlignVCenter
                text: qsTranslate("SettingsDrawer", "혼잡도")
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSizeCaption
            }

            Repeater {
                model: [
                    { label: qsTranslate("SettingsDrawer", "매우 낮음(0~2)"), color: "#00B280" },
                    { label: qsTranslate("SettingsDrawer", "낮음(3~5)"), color: "#65b950" },
                    { label: qsTranslate("SettingsDrawer", "보통(6~8)"), color: "#d6a100" },
                    { label: qsTranslate("SettingsDrawer", "높음(9~11)"), color: "#f27a1a" },
                    { label: qsTranslate("SettingsDrawer", "매우 높음(12~)"), color: "#e5484d" }
                ]

                Row {
                    height: 16
                    spacing: 6

                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        radius: 5
                        color: modelData.color
                    }
                    Label {
                        height: 16
                        verticalAlignment: Text.AlignVCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.pixelSize: Theme.fontSizeCaption
                    }
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTranslate("SettingsDrawer", "PC가 보는 주변 AP 기준입니다. 위 표를 참고해 카메라 채널을 선택하세요.")
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: Theme.settingsSectionDescSize
            wrapMode: Text.WordWrap
        }
    }
}
