import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtTest
import PAVOCameraManager

Item {
    id: stage
    width: 520
    height: 500

    TestCase {
        id: testCase
        name: "DialogChrome"
        when: windowShown

        Component {
            id: dialogComponent
            ThemedDialog {
                heading: "<b>Camera</b> settings"
                property int rejectedCount: 0
                property int closedCount: 0
                onRejected: rejectedCount += 1
                onClosed: closedCount += 1
                footerButtons: [
                    DialogButton { objectName: "cancelButton"; kind: "secondary"; text: "취소" },
                    DialogButton { objectName: "okButton"; kind: "primary"; text: "확인" }
                ]
                Text { objectName: "bodyText"; text: "body" }
            }
        }

        Component {
            id: noticeComponent
            ThemedDialog {
                heading: "A title long enough to need eliding beside the header's own action buttons"
                property int closedCount: 0
                onClosed: closedCount += 1
                footerButtons: [
                    DialogButton { objectName: "okButton"; kind: "primary"; text: "확인" }
                ]
                Text { text: "body" }
            }
        }

        Component {
            id: buttonComponent
            DialogButton { x: 50; y: 50 }
        }

        Component {
            id: closeComponent
            Item {
                width: 200
                height: 60
                property alias before: before
                property alias close: close
                TextInput { id: before; width: 50; height: 20; activeFocusOnTab: true }
                CloseIconButton { id: close; x: 100 }
            }
        }

        Component {
            id: scrollComponent
            Flickable {
                width: 200
                height: 100
                contentWidth: width - Theme.scrollbarGutter
                contentHeight: 50
                ScrollBar.vertical: ThemedScrollBar { }
            }
        }

        function openDialog(properties) {
            const dialog = createTemporaryObject(dialogComponent, stage, properties)
            verify(dialog)
            dialog.open()
            tryCompare(dialog, "opened", true)
            return dialog
        }

        function test_heightIsHeaderBodyFooter_data() {
            return [
                { tag: "body height not set", bodyHeight: 0, width: 420, height: 52 + 68 },
                { tag: "explicit body height", bodyHeight: 117, width: 360, height: 52 + 117 + 68 },
                { tag: "odd width centres on whole pixels", bodyHeight: 40, width: 361, height: 52 + 40 + 68 }
            ]
        }

        function test_heightIsHeaderBodyFooter(data) {
            const dialog = openDialog({ bodyHeight: data.bodyHeight, width: data.width })
            compare(dialog.contentItem.height, data.bodyHeight)
            compare(dialog.contentItem.y, 52)
            compare(dialog.footer.y, 52 + data.bodyHeight)
            compare(dialog.header.height, 52)
            compare(dialog.footer.height, 68)
            compare(dialog.height, data.height)
            compare(dialog.parent, dialog.T.Overlay.overlay)
            compare(dialog.x, Math.round((stage.width - data.width) / 2))
            compare(dialog.y, Math.round((stage.height - data.height) / 2))
            compare(dialog.modal, true)
            compare(dialog.title, "")
        }

        function test_headerAndFooterLayout() {
            const dialog = openDialog({ bodyHeight: 80 })
            const title = findChild(dialog.header, "dialogTitle")
            compare(title.textFormat, Text.PlainText)
            compare(title.text, "<b>Camera</b> settings")
            compare(title.font.pixelSize, Theme.fontSizeLabel)
            compare(title.font.bold, true)
            const close = dialog.closeButton
            const closeRight = close.mapToItem(dialog.header, close.width, 0).x
            compare(closeRight, dialog.width - Theme.spacingMd)
            // Buttons are pushed to the right; the primary one is last.
            const ok = findChild(dialog.footer, "okButton")
            const cancel = findChild(dialog.footer, "cancelButton")
            compare(ok.mapToItem(dialog.footer, ok.width, 0).x, dialog.width - Theme.spacingLg)
            compare(cancel.mapToItem(dialog.footer, cancel.width, 0).x, ok.mapToItem(dialog.footer, 0, 0).x - Theme.spacingSm)
            compare(ok.height, 36)
            compare(Math.round(ok.mapToItem(dialog.footer, 0, 0).y), 16)
        }

        // The opaque bands cover the background's rounded corners whole:
        // the dialog shows square corners and no outline of its own.
        function test_bandsAreSquareAndOpaque() {
            const dialog = openDialog({ bodyHeight: 80 })
            for (const band of [dialog.header, dialog.contentItem, dialog.footer]) {
                compare(band.radius, 0)
                compare(band.color, Theme.surface)
                compare(band.width, dialog.width)
            }
            compare(dialog.background.radius, Theme.radiusLg)
            compare(dialog.closeRejects, false, "the close button closes unless a member says otherwise")
        }

        function test_oneButtonPlainRow() {
            const dialog = createTemporaryObject(noticeComponent, stage,
                                                 { plainFooterRow: true, bodyHeight: 60, footerRowName: "noticeRow" })
            dialog.open()
            tryCompare(dialog, "opened", true)
            const row = findChild(dialog.footer, "noticeRow")
            const ok = findChild(dialog.footer, "okButton")
            tryCompare(row, "width", ok.width)
            compare(ok.mapToItem(dialog.footer, ok.width, 0).x, dialog.width - Theme.spacingLg)
            compare(dialog.footerHeight, 68)
            compare(dialog.height, 52 + 60 + 68)
            const title = findChild(dialog.header, "dialogTitle")
            compare(title.elide, Text.ElideNone)
            compare(title.wrapMode, Text.NoWrap)
        }

        // The form the channel survey uses: sized by its own formula, a
        // transparent body over the background and an elided title.
        function test_formWithoutFooter() {
            const dialog = createTemporaryObject(noticeComponent, stage,
                                                 { hasFooter: false, transparentBody: true, elideTitle: true,
                                                   headerSpacing: Theme.spacingSm, width: 300 })
            dialog.height = 400
            dialog.bodyHeight = Qt.binding(() => dialog.height - dialog.headerHeight)
            dialog.open()
            tryCompare(dialog, "opened", true)
            compare(dialog.footerHeight, 0)
            compare(dialog.footer.visible, false)
            compare(dialog.contentItem.height, 400 - 52)
            compare(dialog.contentItem.color, Qt.color("transparent"))
            const title = findChild(dialog.header, "dialogTitle")
            compare(title.elide, Text.ElideRight)
            verify(title.truncated)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(dialog.closedCount, 1)
        }

        function test_closeButtonEndsDialog_data() {
            return [
                { tag: "rejects like cancel", closeRejects: true, rejected: 1 },
                { tag: "closes", closeRejects: false, rejected: 0 }
            ]
        }

        function test_closeButtonEndsDialog(data) {
            const dialog = openDialog({ bodyHeight: 60, closeRejects: data.closeRejects })
            mouseClick(dialog.closeButton)
            tryCompare(dialog, "visible", false)
            compare(dialog.rejectedCount, data.rejected)
            compare(dialog.closedCount, 1)
        }

        function test_closeButtonStates_data() {
            return [
                { tag: "at rest", hover: false, press: false, opacity: 0.65, disc: "transparent", border: "transparent" },
                { tag: "hovered", hover: true, press: false, opacity: 1.0, disc: Theme.controlHover, border: Theme.borderSubtle },
                { tag: "pressed", hover: true, press: true, opacity: 1.0, disc: Theme.controlHover, border: Theme.borderSubtle }
            ]
        }

        function test_closeButtonStates(data) {
            const holder = createTemporaryObject(closeComponent, stage)
            const close = holder.close
            mouseMove(stage, 510, 490)
            if (data.hover)
                mouseMove(close, 16, 16)
            if (data.press)
                mousePress(close, 16, 16)
            const glyph = findChild(close, "closeIconGlyph")
            tryCompare(glyph, "opacity", data.opacity)
            compare(close.background.color, Qt.color(data.disc))
            compare(close.background.border.color, Qt.color(data.border))
            compare(close.background.radius, Theme.radiusPill)
            compare(glyph.width, Theme.closeIconGlyphSize)
            compare(glyph.sourceSize.width, 2 * Theme.closeIconGlyphSize)
            tryCompare(glyph, "status", Image.Ready)
            if (data.press)
                mouseRelease(close, 16, 16)
        }

        function test_closeButtonTakesKeyboardFocus() {
            const holder = createTemporaryObject(closeComponent, stage)
            compare(holder.close.implicitWidth, 32)
            compare(holder.close.Accessible.name, "닫기")
            holder.before.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            verify(holder.close.activeFocus)
        }

        function test_buttonKinds_data() {
            return [
                { tag: "secondary", kind: "secondary", enabled: true, fill: Theme.surfaceRaised,
                  border: Theme.borderSubtle, text: Theme.textPrimary, bold: false, minWidth: 88, height: 36 },
                { tag: "primary", kind: "primary", enabled: true, fill: Theme.primary,
                  border: Theme.primary, text: Theme.textOnPrimary, bold: true, minWidth: 96, height: 36 },
                { tag: "primary disabled", kind: "primary", enabled: false, fill: Theme.surface,
                  border: Theme.borderSubtle, text: Theme.disabled, bold: true, minWidth: 96, height: 36 },
                { tag: "destructive", kind: "destructive", enabled: true, fill: Theme.danger,
                  border: Theme.danger, text: Theme.textOnPrimary, bold: true, minWidth: 96, height: 36 },
                { tag: "flat", kind: "flat", enabled: true, fill: "transparent",
                  text: Theme.primary, bold: false, minWidth: 0 }
            ]
        }

        function test_buttonKinds(data) {
            const button = createTemporaryObject(buttonComponent, stage,
                                                 { kind: data.kind, enabled: data.enabled, text: "OK" })
            mouseMove(stage, 510, 490)
            compare(button.background.color, Qt.color(data.fill))
            if (data.border !== undefined)
                compare(button.background.border.color, Qt.color(data.border))
            compare(button.contentItem.color, data.text)
            compare(button.contentItem.font.bold, data.bold)
            compare(button.contentItem.font.pixelSize, Theme.fontSizeCaption)
            verify(button.width >= data.minWidth)
            if (data.height !== undefined)
                compare(button.height, data.height)
            // A longer label widens the button instead of being cut.
            button.text = "A considerably longer button label"
            verify(button.width > Math.max(data.minWidth, 150))
        }

        function test_scrollBarShowsOnlyWhileContentOverflows() {
            const view = createTemporaryObject(scrollComponent, stage)
            const bar = view.ScrollBar.vertical
            compare(bar.visible, false)
            view.contentHeight = 400
            tryCompare(bar, "visible", true)
            compare(bar.width, Theme.scrollbarWidth)
            compare(bar.background.opacity, 1.0)
            const thumb = bar.contentItem
            compare(thumb.color, Theme.scrollbarThumb)
            mousePress(thumb, thumb.width / 2, thumb.height / 2)
            compare(thumb.color, Theme.primary)
            mouseRelease(thumb, thumb.width / 2, thumb.height / 2)
            compare(thumb.color, Theme.scrollbarThumbHover)
        }

        function test_bodyHasNoImplicitSize() {
            const body = createTemporaryQmlObject(
                "import QtQuick; import PAVOCameraManager; ThemedDialogBody { Text { anchors.centerIn: parent; text: 'x' } }",
                stage)
            compare(body.implicitWidth, 0)
            compare(body.implicitHeight, 0)
            compare(body.color, Theme.surface)
        }
    }
}
