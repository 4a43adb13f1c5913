import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A camera tile's video surface: the live image, scaled about its centre by
// the digital zoom and moved by the pan, or the connection status while
// there is no picture; the wheel asks for a zoom step, a drag pans a zoomed
// image and taps select or zoom the tile. The pan is the tile's; the surface
// writes it and has the tile clamp it.
Item {
    id: videoArea
    objectName: "videoArea"

    required property Item tile

    clip: true

    onWidthChanged: videoArea.tile.clampPan()
    onHeightChanged: videoArea.tile.clampPan()

    Rectangle {
        anchors.fill: parent
        radius: 0
        color: Theme.surfaceSunken
    }

    Image {
        id: videoImage
        objectName: "videoImage"
        anchors.fill: parent
        visible: videoArea.tile.isStreaming
        // Each tick is a new URL and the cache is off, so every new
        // frame is fetched from the provider and none is kept around.
        source: (videoArea.tile.isStreaming && videoArea.tile.cameraId !== "")
                ? "image://preview/" + videoArea.tile.cameraId + "?" + videoArea.tile.tick : ""
        cache: false
        asynchronous: false
        smooth: true
        fillMode: Image.PreserveAspectCrop
        transform: [
            Scale {
                origin.x: videoImage.width / 2
                origin.y: videoImage.height / 2
                xScale: videoArea.tile.effectiveViewScale
                yScale: videoArea.tile.effectiveViewScale
            },
            Translate {
                x: videoArea.tile.panX
                y: videoArea.tile.panY
            }
        ]
    }

    CameraTileConnectionStatus {
        anchors.centerIn: parent
        z: 3
        visible: !videoArea.tile.isStreaming
        tile: videoArea.tile
        maxTextWidth: Math.max(0, videoArea.width - 2 * Theme.spacingMd)
    }

    // Every event is one step, whatever its angle: a wheel notch and each
    // small touchpad event alike. A purely horizontal event is not wanted
    // by the vertical handler and passes on.
    WheelHandler {
        id: wheelZoom
        objectName: "wheelZoom"
        target: null
        enabled: videoArea.tile.digitalZoomEnabled && videoArea.tile.isStreaming
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            const dy = event.angleDelta.y
            if (dy === 0) {
                event.accepted = false
                return
            }
            videoArea.tile.viewScaleStepRequested(dy > 0 ? Theme.cameraViewZoomStep : -Theme.cameraViewZoomStep)
            event.accepted = true
        }
    }

    // Each step starts again from the pan at activation plus the whole
    // translation, so a pointer dragged past a bound and back leaves the
    // image at the bound until the pointer is inside the range again.
    DragHandler {
        id: panDrag
        objectName: "panDrag"
        target: null
        enabled: videoArea.tile.panEnabled

        property real startPanX: 0
        property real startPanY: 0

        onActiveChanged: {
            if (active) {
                startPanX = videoArea.tile.panX
                startPanY = videoArea.tile.panY
            }
        }
        onTranslationChanged: {
            if (!active)
                return
            videoArea.tile.panX = startPanX + translation.x
            videoArea.tile.panY = startPanY + translation.y
            videoArea.tile.clampPan()
        }
    }

    HoverHandler {
        objectName: "panCursor"
        enabled: videoArea.tile.panEnabled
        cursorShape: panDrag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    }

    // While the Wi-Fi button is shown the surface takes no taps, so the
    // button gets the click. A press that turns into a drag is no tap.
    TapHandler {
        id: surfaceTap
        objectName: "surfaceTap"
        enabled: !videoArea.tile.compactConnecting && !videoArea.tile.showWirelessWifiCta
        onTapped: videoArea.tile.clicked()
        onDoubleTapped: {
            if (videoArea.tile.fullscreenActionEnabled)
                videoArea.tile.zoomRequested()
        }
    }
}
