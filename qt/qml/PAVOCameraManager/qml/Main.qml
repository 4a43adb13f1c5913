import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Minimal main page: it stands in until the real page with the header, the
// side panel and the video area exists. It shows the window in the interface
// font and a line in each script the bundled fonts must draw.
Item {
    id: minimalMainPage
    objectName: "minimalMainPage"

    readonly property string language: typeof settingsStore !== "undefined" && settingsStore
                                        ? settingsStore.language : "ko"

    Binding {
        target: minimalMainPage.Window.window
        property: "font"
        value: AppFonts.fontForLanguage(minimalMainPage.language, Theme.fontSizeBody)
        when: minimalMainPage.Window.window !== null
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        spacing: Theme.spacingMd

        Repeater {
            model: [
                { language: "ko", text: "PAVO 카메라 매니저 · カメラ 日本語 · Camera 0123" },
                { language: "en", text: "PAVO Camera Manager · 카메라 · カメラ 漢字" },
                { language: "ja", text: "PAVO カメラマネージャー · 카메라 · 録画 設定" }
            ]
            delegate: Label {
                required property var modelData
                text: modelData.text
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: AppFonts.fontForLanguage(modelData.language, Theme.fontSizeTitle)
            }
        }
    }
}
