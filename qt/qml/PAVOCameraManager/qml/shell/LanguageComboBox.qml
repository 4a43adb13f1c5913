import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// The header's interface-language choice. Each language name is drawn in
// its own language's font. The index is never bound: it is set from the
// store once and on every language change, whoever made it.
ComboBox {
    id: control
    objectName: "langCombo"

    readonly property string currentCode: currentIndex >= 0 && currentIndex < window.langOptions.length
        ? window.langOptions[currentIndex].code : settingsStore.language

    implicitWidth: window.langComboWidth
    implicitHeight: window.headerControlHeight
    Layout.preferredWidth: window.langComboWidth
    Layout.preferredHeight: window.headerControlHeight

    model: window.langOptions
    textRole: "label"
    spacing: 0
    padding: 0
    leftPadding: 0
    rightPadding: Theme.spacingSm
    topPadding: 0
    bottomPadding: 0

    Accessible.role: Accessible.Button
    Accessible.name: qsTranslate("Main", "언어 선택")
    // Not over the open list, which lies where the tooltip would.
    ToolTip.visible: langHover.hovered && !popup.visible
    ToolTip.text: qsTranslate("Main", "언어 선택")
    ToolTip.delay: 500

    Component.onCompleted: currentIndex = window.langIndexForCode(settingsStore.language)

    // The store already installed the catalogue; the result only says
    // whether one was found, and the language is switched either way.
    onActivated: (index) => {
        if (index < 0 || index >= window.langOptions.length)
            return
        settingsStore.setLanguageAndRetranslate(window.langOptions[index].code)
    }

    Connections {
        target: settingsStore
        function onLanguageChanged() {
            control.currentIndex = window.langIndexForCode(settingsStore.language)
        }
    }

    HoverHandler {
        id: langHover
        acceptedDevices: PointerDevice.Mouse
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        implicitWidth: window.langComboWidth
        implicitHeight: window.headerControlHeight
        radius: 6
        color: Theme.surfaceRaised
    }

    indicator: Item {
        width: 0
        height: 0
    }

    contentItem: Item {
        Image {
            objectName: "langIcon"
            x: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.controlIconSize
            height: Theme.controlIconSize
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/language.png"
        }

        Text {
            objectName: "langComboText"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: Theme.spacingSm + Theme.controlIconSize + Theme.spacingSm
            text: control.displayText
            textFormat: Text.PlainText
            color: Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
            font: AppFonts.fontForLanguage(control.currentCode, Theme.fontSizeCaption)
        }
    }

    popup: Popup {
        objectName: "langPopup"
        y: control.height + 6
        width: control.width
        padding: 4
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent
        enter: null
        exit: null

        background: Rectangle {
            radius: 12
            color: Theme.surfaceRaised
        }

        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
        }
    }

    delegate: ItemDelegate {
        id: langDelegate
        objectName: "langDelegate_" + modelData.code

        required property var modelData
        required property int index

        width: ListView.view ? ListView.view.width : control.width
        height: 32
        hoverEnabled: true
        highlighted: control.highlightedIndex === index
        padding: 0
        leftPadding: Theme.spacingSm
        rightPadding: Theme.spacingSm

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }

        background: Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: 2
            radius: 12
            color: langDelegate.hovered || langDelegate.highlighted ? Theme.surface : "transparent"
        }

        contentItem: Text {
            text: langDelegate.modelData.label
            textFormat: Text.PlainText
            color: Theme.textPrimary
            verticalAlignment: Text.AlignVCenter
            font: AppFonts.fontForLanguage(langDelegate.modelData.code, Theme.fontSizeCaption)
        }
    }
}
