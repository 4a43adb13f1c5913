import QtQuick
import PAVOCameraManager

// Starts every eligible recording, or stops them all while anything records.
// It decides nothing itself: the page checks again before it acts. The
// counts are method calls, so each binding reads camera.activeCameras first
// to be evaluated again on every activeCamerasChanged.
GutterButton {
    id: control

    readonly property bool anyRecording: {
        void camera.activeCameras
        return camera.activeRecordingCount() > 0
    }
    readonly property bool canStart: {
        void camera.activeCameras
        return camera.eligibleRecordingStartCount() > 0
    }
    readonly property bool canStop: {
        void camera.activeCameras
        return camera.canStopRecordingAll()
    }
    readonly property bool actionEnabled: anyRecording ? canStop : canStart

    enabled: actionEnabled
    actionName: anyRecording ? qsTranslate("VideoGrid", "전체 녹화 종료")
                             : qsTranslate("VideoGrid", "전체 녹화 시작")
    toolTipText: anyRecording ? qsTranslate("VideoGrid", "녹화 중인 슬롯 전부 종료")
                              : qsTranslate("VideoGrid", "녹화 가능한 슬롯 전부 시작")

    contentItem: Item {
        Rectangle {
            objectName: "recordAllGlyph"
            anchors.centerIn: parent
            width: control.anyRecording ? 12 : 14
            height: width
            radius: control.anyRecording ? 2 : 7
            color: !control.enabled ? Theme.disabled
                 : control.anyRecording ? Theme.textPrimary
                 : control.down ? Theme.dangerText
                 : control.pointerHovered ? Theme.dangerMuted
                 : Theme.danger
        }
    }

    background: Rectangle {
        objectName: "recordAllBackground"
        implicitWidth: 32
        implicitHeight: 32
        radius: Theme.radiusMd
        opacity: control.enabled ? 1.0 : 0.55
        border.width: 1
        border.color: control.enabled ? Theme.danger : Theme.borderSubtle
        color: !control.enabled ? Theme.surface
             : control.anyRecording ? (control.down ? Theme.controlPressed
                                       : control.pointerHovered ? Theme.dangerMuted
                                       : Theme.danger)
             : (control.down ? Theme.controlPressed
                : control.pointerHovered ? Theme.surfaceRaised
                : Theme.surface)
    }
}
