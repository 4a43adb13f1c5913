import QtQuick
import QtQuick.Controls.Basic
import QtTest
import PAVOCameraManager

// TestCase itself is invisible; the controls stand on a visible stage so
// they get hover and clicks.
Item {
    id: stage
    width: 400
    height: 400

TestCase {
    id: testCase
    name: "CompactComboBox"
    when: windowShown

    Component {
        id: comboComponent
        CompactComboBox {
            x: 20
            y: 20
            width: 200
            property var activations: []
            property var typedAtActivation: []
            onActivated: (index) => {
                activations.push(index)
                typedAtActivation.push(typedText)
            }
        }
    }

    Component {
        id: listModelComponent
        ListModel {
            ListElement { label: "first" }
            ListElement { label: "second" }
        }
    }

    function makeCombo(properties) {
        const combo = createTemporaryObject(comboComponent, stage, properties)
        verify(combo)
        return combo
    }

    function label(combo, name) {
        return findChild(combo.contentItem, name)
    }

    function openPopup(combo) {
        combo.popup.open()
        tryCompare(combo.popup, "opened", true)
        const list = combo.popup.contentItem
        tryVerify(() => list.count === combo.count && (combo.count === 0 || list.itemAtIndex(0) !== null))
        return list
    }

    function rowsOf(texts) {
        return texts.map(t => ({ label: t }))
    }

    function test_popupHeightCapsAtVisibleRows_data() {
        return [
            { tag: "no rows", rows: 0, height: 8, scrolls: false },
            { tag: "three rows", rows: 3, height: 3 * 34 + 8, scrolls: false },
            { tag: "six rows", rows: 6, height: 212, scrolls: false },
            { tag: "ten rows", rows: 10, height: 212, scrolls: true }
        ]
    }

    function test_popupHeightCapsAtVisibleRows(data) {
        const texts = []
        for (let i = 0; i < data.rows; ++i)
            texts.push("row " + i)
        const combo = makeCombo({ model: rowsOf(texts) })
        compare(combo.popup.implicitHeight, data.height)
        const list = openPopup(combo)
        compare(combo.popup.height, data.height)
        const bar = list.ScrollBar.vertical
        verify(bar)
        compare(bar.visible, data.scrolls)
        compare(list.interactive, true)
    }

    function test_closedControlText_data() {
        return [
            { tag: "label wins even when empty", model: [{ label: "", ssid: "TARK_1" }], index: 0, text: "" },
            { tag: "empty ssid passed over", model: [{ ssid: "", displayLabel: "USB cam" }], index: 0, text: "USB cam" },
            { tag: "key order over textRole", model: [{ label: "L", displayName: "N" }], textRole: "displayName",
              index: 0, text: "L" },
            { tag: "textRole only as fallback", model: [{ key: "k1", value: "V" }], textRole: "value",
              index: 0, text: "V" },
            { tag: "list model", listModel: true, index: 1, text: "second" },
            { tag: "placeholder", model: [{ label: "a" }], index: -1, placeholder: "장치를 선택하세요.",
              text: "장치를 선택하세요." },
            { tag: "no placeholder, no selection", model: [{ label: "a" }], index: -1, text: "" },
            { tag: "no model", model: undefined, index: -1, text: "" },
            { tag: "markup stays text", model: [{ label: "<b>cam</b>" }], index: 0, text: "<b>cam</b>" }
        ]
    }

    function test_closedControlText(data) {
        const model = data.listModel ? createTemporaryObject(listModelComponent, stage) : data.model
        const combo = makeCombo({ textRole: data.textRole || "", placeholderText: data.placeholder || "" })
        combo.model = model
        combo.currentIndex = data.index
        const plain = label(combo, "currentPlainLabel")
        compare(plain.visible, true)
        compare(plain.text, data.text)
        compare(plain.textFormat, Text.PlainText)
        compare(combo.contentItem.Accessible.name, data.text)
    }

    function test_modelItemAt_data() {
        return [
            { tag: "array", model: [{ label: "a" }, { label: "b" }], index: 1, label: "b" },
            { tag: "below zero", model: [{ label: "a" }], index: -1, isNull: true },
            { tag: "past the end", model: [{ label: "a" }], index: 3, isUndefined: true },
            { tag: "no model", model: null, index: 0, isNull: true }
        ]
    }

    function test_modelItemAt(data) {
        const combo = makeCombo({ model: data.model })
        const item = combo.modelItemAt(data.index)
        if (data.isNull)
            compare(item, null)
        else if (data.isUndefined)
            compare(item, undefined)
        else
            compare(item.label, data.label)
    }

    function test_closedLabelColour_data() {
        return [
            { tag: "placeholder", model: [{ label: "a" }], index: -1, placeholder: "pick", colour: Theme.textMutedOverlay },
            { tag: "no-camera row 0 current", model: [{ displayName: "(비어 있음)", registeredCameraId: "" },
                                                      { displayName: "Cam", registeredCameraId: "reg_1" }],
              index: 0, colour: Theme.textMutedOverlay },
            { tag: "no-camera row elsewhere", model: [{ displayName: "Cam", registeredCameraId: "reg_1" },
                                                       { displayName: "None", registeredCameraId: "" }],
              index: 1, colour: Theme.textPrimary },
            { tag: "normal", model: [{ label: "a" }], index: 0, colour: Theme.textPrimary },
            { tag: "disabled", model: [{ label: "a" }], index: 0, disabled: true, colour: Theme.controlDisabledText }
        ]
    }

    function test_closedLabelColour(data) {
        const combo = makeCombo({ model: data.model, placeholderText: data.placeholder || "" })
        combo.currentIndex = data.index
        combo.enabled = !data.disabled
        compare(label(combo, "currentPlainLabel").color, data.colour)
        compare(combo.background.color, data.disabled ? Theme.controlDisabledBackground : Theme.surfaceRaised)
        compare(combo.background.border.color, data.disabled ? Theme.controlDisabledBorder : Theme.borderSubtle)
    }

    function test_splitText_data() {
        return [
            { tag: "danger suffix", row: { label: "고품질 (고용량)", dangerSuffixAfter: " (" },
              prefix: "고품질", suffix: " (고용량)", bold: false, suffixColour: Theme.dangerText },
            { tag: "danger suffix, disabled control", row: { label: "고품질 (고용량)", dangerSuffixAfter: " (" },
              disabled: true, prefix: "고품질", suffix: " (고용량)", bold: false,
              suffixColour: Theme.controlDisabledText },
            { tag: "emphasised prefix", row: { label: "1080p · H.264", emphasizePrefixBefore: " · " },
              prefix: "1080p", suffix: " · H.264", bold: true, suffixColour: Theme.textPrimary },
            { tag: "danger wins over emphasis", row: { label: "A · B (C)", dangerSuffixAfter: " (",
                                                       emphasizePrefixBefore: " · " },
              prefix: "A · B", suffix: " (C)", bold: false, suffixColour: Theme.dangerText },
            { tag: "delimiter only at the start", row: { label: " (x)", dangerSuffixAfter: " (" }, plain: true }
        ]
    }

    function test_splitText(data) {
        const combo = makeCombo({ model: [data.row], currentIndex: 0 })
        combo.enabled = !data.disabled
        compare(label(combo, "currentPlainLabel").visible, !!data.plain)
        if (!data.plain) {
            compare(label(combo, "currentPrefix").text, data.prefix)
            compare(label(combo, "currentPrefix").font.bold, data.bold)
            compare(label(combo, "currentSuffixLabel").text, data.suffix)
            compare(label(combo, "currentSuffixLabel").color, data.suffixColour)
        }
        // Rows split the same way; a row is never drawn with a placeholder.
        const list = openPopup(combo)
        const row = list.itemAtIndex(0)
        compare(findChild(row, "delegatePlainLabel").visible, !!data.plain)
        if (!data.plain) {
            compare(findChild(row, "delegatePrefix").text, data.prefix)
            compare(findChild(row, "delegateSuffixLabel").text, data.suffix)
        }
    }

    function test_rowEnabledOnlyByBooleanFalse_data() {
        return [
            { tag: "false", value: false, enabled: false },
            { tag: "zero", value: 0, enabled: true },
            { tag: "string false", value: "false", enabled: true },
            { tag: "null", value: null, enabled: true },
            { tag: "missing", value: undefined, enabled: true }
        ]
    }

    function test_rowEnabledOnlyByBooleanFalse(data) {
        const row = { label: "device" }
        if (data.value !== undefined)
            row.comboEnabled = data.value
        const combo = makeCombo({ model: [{ label: "other" }, row] })
        const list = openPopup(combo)
        const delegate = list.itemAtIndex(1)
        compare(delegate.enabled, data.enabled)
        compare(delegate.opacity, data.enabled ? 1.0 : 0.45)
        compare(findChild(delegate, "delegatePlainLabel").color,
                data.enabled ? Theme.textPrimary : Theme.controlDisabledText)
    }

    function test_rowColours() {
        const combo = makeCombo({ model: [{ displayName: "(비어 있음)", registeredCameraId: "" },
                                          { displayName: "Cam", registeredCameraId: "reg_1" },
                                          { displayName: "Late", registeredCameraId: "" }] })
        const list = openPopup(combo)
        compare(findChild(list.itemAtIndex(2), "delegatePlainLabel").color, Theme.textMutedOverlay)
        compare(findChild(list.itemAtIndex(1), "delegatePlainLabel").color, Theme.textPrimary)
        keyClick(Qt.Key_Down)
        tryCompare(combo, "highlightedIndex", 1)
        compare(list.itemAtIndex(1).background.color, Theme.primary)
        compare(findChild(list.itemAtIndex(1), "delegatePlainLabel").color, Theme.textOnPrimary)
    }

    function test_clickCommitsRow() {
        const combo = makeCombo({ model: rowsOf(["a", "b", "c"]), currentIndex: 0 })
        const list = openPopup(combo)
        mouseClick(list.itemAtIndex(2))
        tryCompare(combo.popup, "visible", false)
        compare(combo.currentIndex, 2)
        compare(combo.activations, [2])
        verify(combo.activeFocus)
        compare(combo.indicator.source.toString(), "qrc:/icons/chevron-down.png")
        // Rows exist only while the list shows.
        compare(list.model, null)
    }

    function test_clickOnDisabledRowDoesNothing() {
        const combo = makeCombo({ model: [{ label: "a" }, { label: "in use", comboEnabled: false }],
                                  currentIndex: 0 })
        const list = openPopup(combo)
        compare(combo.indicator.source.toString(), "qrc:/icons/chevron-up.png")
        mouseClick(list.itemAtIndex(1))
        wait(50)
        compare(combo.popup.visible, true)
        compare(combo.currentIndex, 0)
        compare(combo.activations, [])
    }

    function test_activatedHandlerMayReplaceModel() {
        const combo = makeCombo({ model: rowsOf(["a", "b", "c"]) })
        combo.activated.connect(function(index) { combo.model = rowsOf(["x", "y", "z", "w"]) })
        const list = openPopup(combo)
        mouseClick(list.itemAtIndex(1))
        tryCompare(combo.popup, "visible", false)
        compare(combo.activations, [1])
        compare(combo.count, 4)
        verify(combo.activeFocus)
    }

    function test_dismissKeepsSelection_data() {
        return [
            { tag: "escape", how: "escape" },
            { tag: "press outside", how: "outside" }
        ]
    }

    function test_dismissKeepsSelection(data) {
        const combo = makeCombo({ model: rowsOf(["a", "b", "c"]), currentIndex: 1 })
        combo.forceActiveFocus()
        openPopup(combo)
        if (data.how === "escape")
            keyClick(Qt.Key_Escape)
        else
            mouseClick(stage, 390, 390)
        tryCompare(combo.popup, "visible", false)
        compare(combo.currentIndex, 1)
        compare(combo.activations, [])
        compare(combo.focus, false)
    }

    // Keys are the base control's; over disabled rows they step across.
    function test_keyboard_data() {
        const rows = [{ label: "a" }, { label: "b", comboEnabled: false }, { label: "c" }, { label: "d" }]
        return [
            { tag: "down, closed", rows: rows, start: 2, keys: [Qt.Key_Down], index: 3, activations: [3] },
            { tag: "up, closed", rows: rows, start: 3, keys: [Qt.Key_Up], index: 2, activations: [2] },
            { tag: "down over a disabled row", rows: rows, start: 0, keys: [Qt.Key_Down], index: 2, activations: [2] },
            { tag: "up over a disabled row", rows: rows, start: 2, keys: [Qt.Key_Up], index: 0, activations: [0] },
            { tag: "down at the end", rows: rows, start: 3, keys: [Qt.Key_Down], index: 3, activations: [] },
            { tag: "open, down, enter", rows: rows, start: 2, keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Return],
              index: 3, activations: [3] },
            { tag: "open, down over disabled, enter", rows: rows, start: 0,
              keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Return], index: 2, activations: [2] },
            { tag: "open, down, escape", rows: rows, start: 2, keys: [Qt.Key_Space, Qt.Key_Down, Qt.Key_Escape],
              index: 2, activations: [] },
            { tag: "last row disabled", rows: [{ label: "a" }, { label: "b", comboEnabled: false }], start: 0,
              keys: [Qt.Key_Down], index: 0, activations: [] }
        ]
    }

    function test_keyboard(data) {
        const combo = makeCombo({ model: data.rows, currentIndex: data.start })
        combo.forceActiveFocus()
        for (const key of data.keys) {
            keyClick(key)
            if (key === Qt.Key_Space)
                tryCompare(combo.popup, "opened", true)
        }
        tryCompare(combo.popup, "visible", false)
        compare(combo.currentIndex, data.index)
        compare(combo.activations, data.activations)
    }

    function test_openWithDisabledHighlightDoesNotCommit() {
        const combo = makeCombo({ model: [{ label: "a" }, { label: "b", comboEnabled: false }], currentIndex: 1 })
        combo.forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryCompare(combo.popup, "opened", true)
        keyClick(Qt.Key_Return)
        wait(50)
        compare(combo.activations, [])
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Return)
        tryCompare(combo.popup, "visible", false)
        compare(combo.currentIndex, 0)
        compare(combo.activations, [0])
    }

    function test_typedMode() {
        const combo = makeCombo({ model: [{ label: "TARK_A" }, { ssid: "TARK_B" }], textEditable: true,
                                  currentIndex: -1 })
        const input = label(combo, "editInput")
        verify(input.visible)
        compare(label(combo, "currentPlainLabel").visible, false)

        combo.typedText = "typed"
        compare(input.text, "typed")
        input.text = "by hand"
        compare(combo.typedText, "by hand")

        const list = openPopup(combo)
        mouseClick(list.itemAtIndex(1))
        tryCompare(combo.popup, "visible", false)
        compare(combo.typedAtActivation, ["TARK_B"])
        compare(input.text, "TARK_B")

        // A keyboard selection leaves the typed text alone.
        combo.forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(combo.currentIndex, 0)
        compare(combo.typedText, "TARK_B")
    }

    function test_toolTipOnlyForTruncatedText_data() {
        const longText = "A very long camera name that cannot fit in a narrow picker"
        return [
            { tag: "truncated", model: [{ label: longText }], index: 0, shown: true },
            { tag: "fits", model: [{ label: "Cam" }], index: 0, shown: false },
            { tag: "truncated placeholder", model: [{ label: "a" }], index: -1, placeholder: longText, shown: false },
            { tag: "typed mode", model: [{ label: longText }], index: 0, typed: true, shown: false }
        ]
    }

    function test_toolTipOnlyForTruncatedText(data) {
        const combo = makeCombo({ model: data.model, currentIndex: data.index, width: 120,
                                  placeholderText: data.placeholder || "", textEditable: !!data.typed })
        mouseMove(combo, 30, combo.height / 2)
        tryCompare(combo, "hovered", true)
        const attached = combo.contentItem.ToolTip
        if (data.shown) {
            tryCompare(attached, "visible", true, 3000)
            compare(attached.text, data.model[0].label)
            compare(attached.delay, 400)
        } else {
            wait(800)
            compare(attached.visible, false)
        }
    }

    function test_settingsComboBoxIsACompactComboBox() {
        const settings = createTemporaryQmlObject(
            "import PAVOCameraManager; SettingsComboBox { model: [{ description: 'ttyUSB0' }]; currentIndex: 0 }",
            stage)
        compare(settings.implicitHeight, Theme.controlRowHeight)
        compare(settings.maxVisibleRows, 6)
        compare(findChild(settings.contentItem, "currentPlainLabel").text, "ttyUSB0")
    }
}
}
