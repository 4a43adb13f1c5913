import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// A camera tile's video surface: the live image, scaled about its centre by
// the digital zoom and moved by the pan, or the connection status while
// there is no picture; the wheel asks for a zoom step, a drag asks for a pan
// of a zoomed image and taps select or zoom the tile. The pan is the tile's,
// which clamps what the drag asks for.
Item {
    id: videoArea
    objectName: "videoArea"

    required property string cameraId
    // Advanced by the host for every new preview frame.
    required property int tick
    required property bool isStreaming
    // The digital zoom, already within its bounds.
    required property real viewScale
    required property real panX
    required property real panY
    required property bool digitalZoomEnabled
    required property bool panEnabled
    required property bool compactConnecting
    required property bool fullscreenActionEnabled
    required property bool showConnectionFailure
    required property bool showWirelessWifiCta
    required property bool wifiReconnectActionEnabled

    signal clicked()
    signal zoomRequested()
    signal viewScaleStepRequested(real delta)
    // The pan a drag reaches, before the tile clamps it.
    signal panRequested(real x, real y)
    signal wifiReconnectRequested()

    clip: true

    Rectangle {
        anchors.fill: parent
        radius: 0
        color: Theme.surfaceSunken
    }

    Image {
        id: videoImage
        objectName: "videoImage"
        anchors.fill: parent
        visible: videoArea.isStreaming
        // Each tick is a new URL and the cache is off, so every new
        // frame is fetched from the provider and none is kept around.
        source: (videoArea.isStreaming && videoArea.cameraId !== "")
                ? "image://preview/" + videoArea.cameraId + "?" + videoArea.tick : ""
        cache: false
        asynchronous: false
        smooth: true
        fillMode: Image.PreserveAspectCrop
        transform: [
            Scale {
                origin.x: videoImage.width / 2
                origin.y: videoImage.height / 2
                xScale: videoArea.viewScale
                yScale: videoArea.viewScale
            },
            Translate {
                x: videoArea.panX
                y: videoArea.panY
            }
        ]
    }

    CameraTileConnectionStatus {
        anchors.centerIn: parent
        z: 3
        visible: !videoArea.isStreaming
        showConnectionFailure: videoArea.showConnectionFailure
        showWirelessWifiCta: videoArea.showWirelessWifiCta
        wifiReconnectActionEnabled: videoArea.wifiReconnectActionEnabled
        maxTextWidth: Math.max(0, videoArea.width - 2 * Theme.spacingMd)
        onWifiReconnectRequested: videoArea.wifiReconnectRequested()
    }

    // Every event is one step, whatever its angle: a wheel notch and each
    // small touchpad event alike. A purely horizontal event is not wanted
    // by the vertical handler and passes on.
    WheelHandler {
        id: wheelZoom
        objectName: "wheelZoom"
        target: null
        enabled: videoArea.digitalZoomEnabled && videoArea.isStreaming
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: (event) => {
            const dy = event.angleDelta.y
            if (dy === 0) {
                event.accepted = false
                return
            }
            videoArea.viewScaleStepRequested(dy > 0 ? Theme.cameraViewZoomStep : -Theme.cameraViewZoomStep)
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
        enabled: videoArea.panEnabled

        property real startPanX: 0
        property real startPanY: 0

        onActiveChanged: {
            if (active) {
                startPanX = videoArea.panX
                startPanY = videoArea.panY
            }
        }
        onTranslationChanged: {
            if (!active)
                return
            videoArea.panRequested(startPanX + translation.x, startPanY + translation.y)
        }
    }

    HoverHandler {
        objectName: "panCursor"
        enabled: videoArea.panEnabled
        cursorShape: panDrag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
    }

    // While the Wi-Fi button is shown the surface takes no taps, so the
    // button gets the click. A press that turns into a drag is no tap.
    TapHandler {
        id: surfaceTap
        objectName: "surfaceTap"
        enabled: !videoArea.compactConnecting && !videoArea.showWirelessWifiCta
        onTapped: videoArea.clicked()
        onDoubleTapped: {
            if (videoArea.fullscreenActionEnabled)
                videoArea.zoomRequested()
        }
    }
}
