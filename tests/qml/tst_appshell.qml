import QtQuick
import QtTest

TestCase {
    id: testCase
    name: "AppShell"
    when: windowShown

    property var shell: null

    MainPageFixture {
        id: fixture
    }

    function init() {
        fixture.reset()
        shell = fixture.createShell()
        verify(shell)
    }

    function cleanup() {
        shell.destroy()
        shell = null
    }

    function test_mainLoadsOnceIntoTheSameWindow() {
        const loader = findChild(shell, "mainLoader")
        compare(shell.mainLoaded, false)
        compare(loader.active, false)
        compare(loader.item, null)
        shell.loadMain()
        tryCompare(shell, "mainLoaded", true)
        const page = loader.item
        verify(page)
        shell.loadMain()
        compare(loader.item, page, "a second loadMain must not recreate the page")
        verify(findChild(shell, "splashLayer").visible)
        shell.hideSplash()
        compare(findChild(shell, "splashLayer").visible, false)
        compare(findChild(shell, "spinAnim").running, false)
    }

    function test_hideSplashBeforeLoad() {
        shell.hideSplash()
        compare(shell.splashVisible, false)
        compare(findChild(shell, "spinAnim").running, false)
        compare(shell.mainLoaded, false)
    }

    function test_spinnerStaysCentred() {
        const spinner = findChild(shell, "spinner")
        compare(shell.minimumWidth, 1100)
        compare(shell.minimumHeight, 700)
        compare(shell.title, "PAVO Camera Manager")
        verify(findChild(shell, "spinAnim").running)
        shell.width = 1500
        shell.height = 900
        tryCompare(spinner, "x", (1500 - 56) / 2)
        compare(spinner.width, 56)
        compare(spinner.height, 56)
        compare(spinner.y, (shell.contentItem.height - 56) / 2)
    }
}
