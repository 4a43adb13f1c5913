import QtQuick
import QtQuick.Controls
import QtTest
import PAVOCameraManager

// The channel congestion dialog over the real survey service and a
// scripted adapter: its size in the window, its table lines, the surveys
// it starts and what it shows while one runs or after one failed.
Item {
    id: root
    width: 1200
    height: 900

    NetworkTabFixture { id: fixture }

    Item { id: sizedParent }

    TestCase {
        id: testCase
        name: "CongestionDialog"
        when: windowShown

        readonly property var dialog: fixture.congestionDialog

        function part(name) {
            const found = findChild(dialog.contentItem, name) || findChild(dialog.header, name)
            verify(found, name)
            return found
        }

        function rows() {
            const column = part("congestionRowsColumn")
            const out = []
            for (let i = 0; i < column.children.length; ++i) {
                if (column.children[i].objectName === "congestionRow")
                    out.push(column.children[i])
            }
            return out
        }

        function ap(channel, ssid, n) {
            return { channel: channel, ssid: ssid, bssid: "AA:BB:CC:00:" + channel + ":" + n }
        }

        function openDialog() {
            dialog.open()
            tryCompare(dialog, "opened", true)
        }

        function finishSurveys() {
            tryVerify(() => !wifiChannelSurvey.refreshing, 15000, "survey finished")
        }

        function init() {
            dialog.emptyRetryIntervalMs = 400
            networkTest.holdSurvey(false)
            networkTest.setSurvey([], "")
        }

        function cleanup() {
            dialog.parent = Overlay.overlay
            dialog.close()
            tryCompare(dialog, "visible", false)
            networkTest.holdSurvey(false)
            networkTest.releaseSurvey()
            finishSurveys()
            networkTest.setLanguage("ko")
        }

        function test_closingBeforeRetryStopsIt() {
            networkTest.setSurvey([], "empty")
            const before = networkTest.surveyCount()
            openDialog()
            finishSurveys()
            dialog.close()
            tryCompare(dialog, "visible", false)
            wait(3 * dialog.emptyRetryIntervalMs)
            compare(networkTest.surveyCount() - before, 1)
        }

        // Surveys started: one at opening, one retry when the first found
        // no access point, none after that.
        function test_surveysStarted_data() {
            return [
                { tag: "nothing found: one retry", points: [], code: "empty", surveys: 2,
                  error: "로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다." },
                { tag: "listing failed: one retry", points: [], code: "failed", surveys: 2,
                  error: "로컬 Wi-Fi 채널 조회에 실패했습니다." },
                // From here on the service keeps rows with access points.
                { tag: "access points found: no retry", points: [{ channel: 3, ssid: "A", bssid: "01" }], code: "",
                  surveys: 1, error: "" },
                { tag: "nothing found after rows with access points: no retry", points: [], code: "empty",
                  surveys: 1, error: "로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다." }
            ]
        }

        function test_surveysStarted(data) {
            networkTest.setSurvey(data.points, data.code)
            const before = networkTest.surveyCount()
            openDialog()
            tryVerify(() => networkTest.surveyCount() - before === data.surveys, 15000)
            finishSurveys()
            wait(3 * dialog.emptyRetryIntervalMs)
            compare(networkTest.surveyCount() - before, data.surveys)
            const error = part("wifiCongestionErrorLabel")
            compare(error.visible, data.error !== "")
            compare(error.text, data.error)
            compare(error.textFormat, Text.PlainText)
        }

        function test_size_data() {
            return [
                { tag: "1200 x 900", w: 1200, h: 900, width: 680, height: 604, x: 260, y: 148 },
                { tag: "800 x 600", w: 800, h: 600, width: 680, height: 500, x: 60, y: 50 },
                // Taller than the window: the toolkit keeps its top edge in the window.
                { tag: "500 x 400", w: 500, h: 400, width: 480, height: 420, x: 10, y: 0 },
                { tag: "1100 x 700", w: 1100, h: 700, width: 680, height: 600, x: 210, y: 50 },
                { tag: "odd: halves go up", w: 801, h: 703, width: 680, height: 603, x: 61, y: 50 }
            ]
        }

        function test_size(data) {
            sizedParent.width = data.w
            sizedParent.height = data.h
            dialog.parent = sizedParent
            compare(dialog.width, data.width)
            compare(dialog.height, data.height)
            openDialog()
            compare(dialog.x, data.x)
            compare(dialog.y, data.y)
        }

        function test_sizeWithoutParent() {
            dialog.parent = null
            compare(dialog.width, 560)
            compare(dialog.height, 520)
        }

        // The eleven lines share the list: all of a height from 30 to 36 px,
        // as tall as fits, and a list that scrolls only when 30 px lines do
        // not fit.
        function test_rowHeights_data() {
            return [
                { tag: "lowest dialog: 30 px lines that scroll", h: 400, line: 30 },
                { tag: "middle", h: 600 },
                { tag: "tallest dialog: 36 px lines with room below", h: 900, line: 36 }
            ]
        }

        function test_rowHeights(data) {
            sizedParent.width = 1200
            sizedParent.height = data.h
            dialog.parent = sizedParent
            openDialog()
            finishSurveys()
            const table = part("wifiCongestionTableLayout")
            const list = part("wifiCongestionList")
            // The list takes what the 36 px header line leaves of the frame.
            compare(list.y, 36)
            verify(Math.abs(list.y + list.height - table.height) < 1, "the list reaches the frame's bottom")
            const lines = rows()
            compare(lines.length, 11)
            const line = lines[0].height
            for (const row of lines)
                compare(row.height, line)
            verify(line >= 30 && line <= 36, String(line))
            if (data.line !== undefined)
                compare(line, data.line)
            const fits = 11 * line <= list.height
            verify(line === 30 || fits, "taller than 30 px only when the lines fit")
            verify(line === 36 || 11 * (line + 1) > list.height, "no taller line would fit")
            tryVerify(() => list.interactive === !fits)
        }

        function test_tableLines() {
            const points = [ap(1, "Office", 1), ap(1, "Office", 2), ap(1, "cafe", 3), ap(1, "", 4),
                            ap(6, "__WIFI_HIDDEN_SSID__", 1), ap(6, "__WIFI_HIDDEN_SSID__", 2),
                            ap(11, "<b>bold</b>", 1)]
            for (let i = 0; i < 12; ++i)
                points.push(ap(9, "Crowd" + i, 10 + i))
            networkTest.setSurvey(points, "")
            openDialog()
            finishSurveys()
            const lines = rows()
            compare(lines.length, 11)
            // Channel 1: four access points, score 2, "low".
            const first = lines[0]
            compare(findChild(first, "congestionChannelCell").text, "1")
            compare(findChild(first, "congestionApCell").text, "4")
            compare(findChild(first, "congestionLevelCell").text, "낮음")
            compare(first.score, 2)
            compare(first.levelColor, Qt.color("#65b950"))
            verify(first.hasApTooltip)
            compare(first.ToolTip.text, "cafe\nOffice (2)")
            compare(lines[5].ToolTip.text, "__WIFI_HIDDEN_SSID__ (2)")
            compare(lines[8].score, 5)
            compare(findChild(lines[8], "congestionLevelCell").text, "매우 높음")
            compare(lines[10].ToolTip.text, "<b>bold</b>")
            // Quiet channels: no tooltip, empty rings.
            verify(!lines[1].hasApTooltip)
            compare(lines[1].score, 0)
            compare(findChild(lines[1], "congestionLevelCell").text, "매우 낮음")
            // Even positions take the surface, odd ones let the frame through.
            compare(lines[0].color, Theme.surface)
            compare(lines[1].color, Qt.color("transparent"))
        }

        function test_levelText_data() {
            return [
                { tag: "veryLow", level: "veryLow", text: "매우 낮음" },
                { tag: "low", level: "low", text: "낮음" },
                { tag: "medium", level: "medium", text: "보통" },
                { tag: "high", level: "high", text: "높음" },
                { tag: "veryHigh", level: "veryHigh", text: "매우 높음" },
                { tag: "unknown", level: "loud", text: "매우 높음" }
            ]
        }

        function test_levelText(data) {
            compare(dialog.levelText(data.level), data.text)
        }

        // While a survey runs: the button waits, the table dims, lines keep
        // the rows they had, and opening starts no second survey.
        function test_whileSurveyRuns() {
            networkTest.setSurvey([ap(4, "Near", 1)], "")
            openDialog()
            finishSurveys()
            dialog.close()
            tryCompare(dialog, "visible", false)
            networkTest.holdSurvey(true)
            networkTest.setSurvey([], "empty")
            wifiChannelSurvey.refresh()
            tryCompare(wifiChannelSurvey, "refreshing", true)
            const before = networkTest.surveyCount()
            openDialog()
            const refresh = part("wifiCongestionRefreshButton")
            compare(refresh.text, "조회 중…")
            verify(!refresh.enabled)
            verify(part("wifiCongestionDimLayer").visible)
            compare(rows()[3].hasApTooltip, true)
            // The retry fires while the survey still runs: it starts none.
            wait(3 * dialog.emptyRetryIntervalMs)
            networkTest.holdSurvey(false)
            networkTest.releaseSurvey()
            finishSurveys()
            compare(networkTest.surveyCount() - before, 1)
            compare(refresh.text, "새로고침")
            verify(refresh.enabled)
            verify(!part("wifiCongestionDimLayer").visible)
            // The empty answer keeps the rows that had access points.
            compare(findChild(rows()[3], "congestionApCell").text, "1")
            compare(part("wifiCongestionErrorLabel").text, "로컬 PC에서 Wi-Fi 채널 스캔 결과를 찾을 수 없습니다.")
            mouseClick(refresh)
            tryVerify(() => networkTest.surveyCount() - before === 2, 15000)
        }

        function test_texts_data() {
            return [
                { tag: "en", lang: "en", title: "Wi-Fi channel status", refresh: "Refresh", low: "Low" },
                { tag: "ja", lang: "ja", title: "Wi-Fi チャンネル状況", refresh: "更新", low: "低い" }
            ]
        }

        function test_texts(data) {
            verify(networkTest.setLanguage(data.lang))
            openDialog()
            finishSurveys()
            compare(findChild(dialog.header, "dialogTitle").text, data.title)
            compare(part("wifiCongestionRefreshButton").text, data.refresh)
            compare(dialog.levelText("low"), data.low)
        }
    }
}
