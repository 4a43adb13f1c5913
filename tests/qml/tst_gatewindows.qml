import QtQuick
import QtTest

TestCase {
    name: "GateWindows"
    when: windowShown

    function createWindow(name) {
        const component = Qt.createComponent("qrc:/qt/qml/PAVOCameraManager/qml/shell/" + name + ".qml")
        compare(component.status, Component.Ready, component.errorString())
        const window = component.createObject(null, {
            gateTitle: "Title", gateMessage: "Line one\n\nLine <b>two</b>", gateConfirmLabel: "Continue"
        })
        verify(window)
        return window
    }

    SignalSpy { id: continuedSpy; signalName: "continued" }

    function test_warningContinuesOnceWhenConfirmed() {
        const window = createWindow("SupportWarning")
        continuedSpy.target = window
        continuedSpy.clear()
        window.requestContinue()
        window.requestContinue()
        compare(continuedSpy.count, 1)
        compare(window.visible, false)
        window.destroy()
    }

    function test_warningContinuesOnceWhenClosed() {
        const window = createWindow("SupportWarning")
        continuedSpy.target = window
        continuedSpy.clear()
        window.close()
        compare(continuedSpy.count, 1)
        window.destroy()
    }

    function test_cardFitsTheWindow_data() {
        return [
            { tag: "minimum size", width: 440, height: 360, cardWidth: 392, maxHeight: 312 },
            { tag: "default size", width: 520, height: 420, cardWidth: 440, maxHeight: 372 }
        ]
    }

    function test_cardFitsTheWindow(data) {
        for (const name of ["CompatibilityGate", "SupportWarning"]) {
            const window = createWindow(name)
            window.width = data.width
            window.height = data.height
            const card = findChild(window, "gateCard")
            tryCompare(card, "width", data.cardWidth)
            verify(card.height <= data.maxHeight)
            compare(window.title, "Title")
            window.destroy()
        }
    }

    // Every item under the window that shows the given text.
    function itemsShowing(item, text) {
        let found = []
        if (item.text === text)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            found = found.concat(itemsShowing(item.children[i], text))
        return found
    }

    function test_textsArePlainAndTheButtonKeepsItsSize() {
        for (const name of ["CompatibilityGate", "SupportWarning"]) {
            const window = createWindow(name)
            window.gateTitle = "Ubuntu <i>26.04</i>"
            window.gateConfirmLabel = "Go <b>on</b>"
            // The title also names the window, which is no text item.
            for (const text of [window.gateTitle, window.gateMessage, window.gateConfirmLabel]) {
                const shown = itemsShowing(window.contentItem, text).filter(i => i.textFormat !== undefined)
                verify(shown.length > 0, name + " shows " + text)
                for (const item of shown)
                    compare(item.textFormat, Text.PlainText, name + ": " + text)
            }
            window.destroy()
        }

        const window = createWindow("CompatibilityGate")
        window.gateConfirmLabel = ""
        const button = findChild(window, "confirmButton")
        tryCompare(button, "width", 120)
        compare(button.height, 40)
        const card = findChild(window, "gateCard")
        verify(card.height < window.height - 48, "a short message gives a short card")
        window.destroy()
    }
}
