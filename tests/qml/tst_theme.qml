import QtQuick
import QtTest
import PAVOCameraManager

TestCase {
    name: "Theme"

    function test_statusDotShowsOnlyTheRealLink_data() {
        return [
            { tag: "streaming", status: "streaming", success: true },
            { tag: "online", status: "online", success: true },
            { tag: "connecting", status: "connecting", success: false },
            { tag: "other case", status: "Streaming", success: false },
            { tag: "empty", status: "", success: false },
            { tag: "missing", status: undefined, success: false }
        ]
    }

    function test_statusDotShowsOnlyTheRealLink(data) {
        compare(Theme.cameraStatusIndicatorColor(data.status),
                data.success ? Theme.success : Theme.danger)
    }

    function test_splitPrefixBefore_data() {
        return [
            { tag: "first occurrence", text: "1080p30 · H.264 · x", delimiter: " · ",
              prefix: "1080p30", suffix: " · H.264 · x", emphasize: true },
            { tag: "absent", text: "Original", delimiter: " (", prefix: "Original", suffix: "", emphasize: false },
            { tag: "at the start", text: "(x) y", delimiter: "(", prefix: "(x) y", suffix: "", emphasize: false },
            { tag: "no text", text: undefined, delimiter: "x", prefix: "", suffix: "", emphasize: false },
            { tag: "no delimiter", text: "abc", delimiter: "", prefix: "abc", suffix: "", emphasize: false }
        ]
    }

    function test_splitPrefixBefore(data) {
        const parts = Theme.splitPrefixBefore(data.text, data.delimiter)
        compare(parts.prefix, data.prefix)
        compare(parts.suffix, data.suffix)
        compare(parts.emphasize, data.emphasize)
    }

    function test_comboItemPlainText_data() {
        return [
            { tag: "empty label wins", row: { label: "", ssid: "TARK_1" }, fallback: "x", text: "" },
            { tag: "label", row: { label: "A", displayName: "B" }, fallback: "", text: "A" },
            { tag: "ssid", row: { ssid: "TARK_1", displayName: "B" }, fallback: "", text: "TARK_1" },
            { tag: "empty ssid passed over", row: { ssid: "", displayName: "Cam" }, fallback: "", text: "Cam" },
            { tag: "empty displayLabel passed over", row: { displayLabel: "", description: "D" }, fallback: "", text: "D" },
            { tag: "empty displayName kept", row: { displayName: "", description: "D" }, fallback: "F", text: "" },
            { tag: "nothing known", row: { other: 1 }, fallback: "F", text: "F" },
            { tag: "no row, no fallback", row: null, fallback: undefined, text: "" },
            { tag: "no row", row: undefined, fallback: "F", text: "F" }
        ]
    }

    function test_comboItemPlainText(data) {
        compare(Theme.comboItemPlainText(data.row, data.fallback), data.text)
    }

    function test_derivedTokens() {
        compare(Theme.controlTextRightInset, 33)
        compare(Theme.bottomControlInset, 8)
        compare(Theme.bottomControlRowHeight, 40)
        compare(Theme.controlDisabledBackground, Theme.surfaceSunken)
        compare(Theme.settingsSectionTitleSize, Theme.fontSizeBody)
        compare(Theme.controlFontSize, 14)
        // Alpha byte first: white at 0x30.
        compare(Theme.border.a.toFixed(3), (0x30 / 255).toFixed(3))
        compare(Theme.overlayScrimHeavy.b.toFixed(3), (0x2F / 255).toFixed(3))
    }
}
