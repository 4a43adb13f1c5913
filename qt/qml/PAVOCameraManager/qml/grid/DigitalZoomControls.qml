import QtQuick
import PAVOCameraManager

// Zoom out, reset (showing the factor) and zoom in for the camera that fills
// the area. The factor lives in the grid, which clamps and resets it.
Row {
    id: zoomControls

    property Item videoGrid: null
    // The font the captions are drawn in, for the grid's width measure.
    readonly property font labelFont: zoomResetButton.font

    spacing: Theme.spacingXs

    ZoomControlButton {
        id: zoomOutButton
        objectName: "zoomOutButton"
        caption: "\u2212"
        buttonWidth: zoomControls.videoGrid.zoomControlWidth
        enabled: zoomControls.videoGrid.zoomScale > Theme.cameraViewZoomMin
        actionName: qsTranslate("VideoGrid", "화면 축소")
        onClicked: zoomControls.videoGrid.changeZoom(-Theme.cameraViewZoomStep)
    }

    ZoomControlButton {
        id: zoomResetButton
        objectName: "zoomResetButton"
        caption: zoomControls.videoGrid.zoomScaleLabel(zoomControls.videoGrid.zoomScale)
        buttonWidth: zoomControls.videoGrid.zoomControlWidth
        enabled: zoomControls.videoGrid.zoomScale > Theme.cameraViewZoomMin
        actionName: qsTranslate("VideoGrid", "화면 확대/축소 초기화")
        onClicked: zoomControls.videoGrid.resetZoom()
    }

    ZoomControlButton {
        id: zoomInButton
        objectName: "zoomInButton"
        caption: "+"
        buttonWidth: zoomControls.videoGrid.zoomControlWidth
        enabled: zoomControls.videoGrid.zoomScale < Theme.cameraViewZoomMax
        actionName: qsTranslate("VideoGrid", "화면 확대")
        onClicked: zoomControls.videoGrid.changeZoom(Theme.cameraViewZoomStep)
    }
}
