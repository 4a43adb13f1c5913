import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A camera tile's action buttons, laid out from the right: on screen
// fullscreen, settings, record. Each is enabled by the tile's own rule and
// asks through the tile's signals. Its texts keep the tile's translation
// context.
Row {
    id: tileFabRow
    objectName: "tileFabRow"

    required property Item tile
    readonly property bool shown: tileFabRow.tile.cameraId !== ""

    spacing: Theme.spacingSm
    layoutDirection: Qt.RightToLeft
    visible: shown

    TileFabButton {
        id: recordButton
        objectName: "recordButton"
        actionEnabled: tileFabRow.tile.recordEnabled
        accessibleName: tileFabRow.tile.recording ? qsTranslate("CameraTile", "녹화 중지")
                                                  : qsTranslate("CameraTile", "녹화 시작")
        color: tileFabRow.tile.recording
               ? (pressed ? Theme.dangerText : hovered ? "#C93A3F" : Theme.danger)
               : (pressed ? "#5C2022" : hovered ? "#4A1819" : Theme.overlayVideo)
        border.color: tileFabRow.tile.recording ? Theme.dangerMuted
                    : pressed ? Theme.dangerText
                    : hovered ? Theme.dangerMuted
                    : Theme.danger
        onActivated: tileFabRow.tile.recordToggled()

        Rectangle {
            objectName: "recordGlyph"
            anchors.centerIn: parent
            width: tileFabRow.tile.recording ? 12 : 14
            height: width
            radius: tileFabRow.tile.recording ? 2 : 7
            color: tileFabRow.tile.recording ? Theme.textPrimary
                 : recordButton.pressed ? Theme.dangerText
                 : recordButton.hovered ? Theme.dangerMuted
                 : Theme.danger
        }
    }

    TileFabButton {
        id: settingsButton
        objectName: "settingsButton"
        actionEnabled: tileFabRow.tile.settingsActionEnabled
        accessibleName: qsTranslate("CameraTile", "카메라 설정 열기")
        color: pressed ? Theme.controlPressed : hovered ? Theme.surfaceRaised : Theme.overlayVideo
        border.color: hovered ? Theme.border : Theme.borderFrosted
        onActivated: tileFabRow.tile.settingsRequested()

        Image {
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/setting.svg"
        }
    }

    TileFabButton {
        id: fullscreenButton
        objectName: "fullscreenButton"
        actionEnabled: tileFabRow.tile.fullscreenActionEnabled
        hoverWhileDisabled: true
        accessibleName: tileFabRow.tile.fullscreenView ? qsTranslate("CameraTile", "전체화면 해제")
                                                       : qsTranslate("CameraTile", "전체화면")
        color: pressed ? Theme.controlPressed : hovered ? Theme.surfaceRaised : Theme.overlayVideo
        border.color: hovered ? Theme.border : Theme.borderFrosted
        onActivated: tileFabRow.tile.zoomRequested()

        ToolTip.visible: hovered
        ToolTip.text: tileFabRow.tile.fullscreenView ? qsTranslate("CameraTile", "전체화면 해제")
                    : tileFabRow.tile.fullscreenEnabled ? qsTranslate("CameraTile", "전체화면")
                    : qsTranslate("CameraTile", "2분할에서만 전체화면을 사용할 수 있습니다")
        ToolTip.delay: 500

        Image {
            objectName: "fullscreenGlyph"
            anchors.centerIn: parent
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            fillMode: Image.PreserveAspectFit
            source: tileFabRow.tile.fullscreenView ? "qrc:/icons/fullscreen-exit.svg" : "qrc:/icons/fullscreen.svg"
            opacity: tileFabRow.tile.fullscreenActionEnabled ? 1.0 : 0.7
        }
    }
}
