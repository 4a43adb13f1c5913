import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// One camera in a slot: a 16:9 video surface contain-fitted between a top
// band (recording badge, unassign button) and a bottom band (name chip,
// action buttons), which the video never overlaps. The tile calls no
// service: its host binds the inputs and acts on the signals. It writes
// only its pan and its elapsed-time refresh counter.
Item {
    id: tile
    objectName: "cameraTile"

    property string cameraId: ""
    property string cameraName: ""
    property string cameraType: "wired"
    property string cameraStatus: "connecting"
    // Link presence: a wireless camera's Wi-Fi association, a wired one's
    // USB device.
    property bool registryOnline: false
    property string registeredCameraId: ""
    property bool fullscreenView: false
    property bool fullscreenEnabled: true
    property bool compactConnecting: false
    property bool digitalZoomEnabled: fullscreenView
    property real viewScale: 1.0
    property real panX: 0
    property real panY: 0
    property bool recording: false
    property bool recordingPending: false
    property string recordingStatus: "idle"
    property real recordingStartedAtMs: 0
    property int tick: 0
    property int recordingElapsedTick: 0
    property bool selected: false
    property bool settingsHighlighted: false
    property bool settingsEnabled: true
    property bool settingsOpen: false

    signal clicked()
    signal zoomRequested()
    signal closeRequested()
    signal recordToggled()
    signal settingsRequested()
    signal wifiReconnectRequested(string registeredCameraId)
    signal viewScaleStepRequested(real delta)

    readonly property bool isStreaming: cameraStatus === "streaming"
    readonly property bool isError: cameraStatus === "error"
    readonly property bool showConnectionFailure: isError
    readonly property bool showWirelessWifiCta: showConnectionFailure && cameraType === "wireless"
        && registeredCameraId !== ""
    readonly property bool wifiReconnectActionEnabled: registeredCameraId !== ""
    // A wireless dot shows the PC's association with the camera's Wi-Fi, not
    // the preview, so a streaming camera whose association is lost is red.
    readonly property string effectiveStatus: cameraType === "wireless" ? (registryOnline ? "online" : "error")
        : isStreaming ? "streaming"
        : isError ? "error"
        : (registryOnline ? "online" : "error")
    readonly property bool recWarning: recordingStatus === "warning"
    readonly property string recordingElapsedText: {
        void recordingElapsedTick
        if (!recording || recordingStartedAtMs <= 0)
            return "00:00"
        return formatElapsed(Math.floor((Date.now() - recordingStartedAtMs) / 1000))
    }
    // A running recording stays stoppable when its camera has lost the
    // stream; only starting needs a streaming camera.
    readonly property bool recordEnabled: !recordingPending && (isStreaming || recording)
    readonly property bool settingsActionEnabled: settingsEnabled && isStreaming
    // Connecting and the RTSP readiness wait keep unassigning available, so a
    // connection that never delivers a frame cannot trap the slot.
    readonly property bool unassignEnabled: !recording && !recordingPending
    readonly property bool fullscreenActionEnabled: fullscreenView || (fullscreenEnabled && isStreaming)
    readonly property real cellAspect: 16 / 9
    readonly property real topBandHeight: Theme.tileBandTop
    readonly property real bottomBandHeight: Theme.bottomControlRowHeight
    readonly property real videoGap: Theme.spacingSm
    readonly property real tileFabSize: Theme.tileFabSize
    readonly property real chipHeight: Theme.tileChipHeight
    readonly property real effectiveViewScale: Math.max(Theme.cameraViewZoomMin,
                                                        Math.min(Theme.cameraViewZoomMax, viewScale))
    readonly property bool panEnabled: digitalZoomEnabled && isStreaming && effectiveViewScale > 1.0
    readonly property real bottomEdgeMargin: Theme.bottomControlInset
    readonly property real reservedTop: Theme.spacingSm + topBandHeight + videoGap
    readonly property real reservedBottom: bottomEdgeMargin + bottomBandHeight + videoGap
    readonly property real availW: width
    readonly property real availH: Math.max(0, height - reservedTop - reservedBottom)
    readonly property real videoW: Math.min(availW, availH * cellAspect)
    readonly property real videoH: videoW / cellAspect

    // Minutes and seconds as mm:ss, from one hour on h:mm:ss.
    function formatElapsed(totalSeconds) {
        const elapsed = Math.max(0, Math.floor(totalSeconds))
        const hours = Math.floor(elapsed / 3600)
        const minutes = Math.floor((elapsed % 3600) / 60)
        const seconds = elapsed % 60
        const mmss = (minutes < 10 ? "0" : "") + minutes + ":" + (seconds < 10 ? "0" : "") + seconds
        return hours > 0 ? hours + ":" + mmss : mmss
    }

    function resetPan() {
        panX = 0
        panY = 0
    }

    // The image is scaled about the surface's centre, so it overhangs each
    // edge by (scale - 1) x size / 2; within that it covers the surface.
    function clampPan() {
        if (effectiveViewScale <= 1.0) {
            resetPan()
            return
        }
        const maxX = (effectiveViewScale - 1.0) * videoArea.width / 2
        const maxY = (effectiveViewScale - 1.0) * videoArea.height / 2
        panX = Math.max(-maxX, Math.min(maxX, panX))
        panY = Math.max(-maxY, Math.min(maxY, panY))
    }

    onFullscreenViewChanged: resetPan()
    // The zoom overlay is reused, so its pan clears every time it is shown.
    onVisibleChanged: {
        if (fullscreenView || digitalZoomEnabled)
            resetPan()
    }
    onCameraIdChanged: {
        if (fullscreenView || digitalZoomEnabled)
            resetPan()
    }
    onEffectiveViewScaleChanged: clampPan()

    Timer {
        id: recordingElapsedTimer
        objectName: "recordingElapsedTimer"
        interval: 1000
        repeat: true
        running: tile.recording && tile.recordingStartedAtMs > 0
        onTriggered: tile.recordingElapsedTick += 1
    }

    Item {
        id: videoArea
        objectName: "videoArea"
        width: tile.videoW
        height: tile.videoH
        x: Math.round((tile.width - width) / 2)
        y: Math.round(tile.reservedTop + (tile.availH - height) / 2)
        // Above the settings dim while streaming, so the live image stays
        // bright; the connecting and failure chrome is dimmed with the rest.
        z: (tile.settingsOpen && tile.isStreaming) ? 51 : 0
        clip: true

        onWidthChanged: tile.clampPan()
        onHeightChanged: tile.clampPan()

        Rectangle {
            anchors.fill: parent
            radius: 0
            color: Theme.surfaceSunken
        }

        Image {
            id: videoImage
            objectName: "videoImage"
            anchors.fill: parent
            visible: tile.isStreaming
            // Each tick is a new URL and the cache is off, so every new
            // frame is fetched from the provider and none is kept around.
            source: (tile.isStreaming && tile.cameraId !== "")
                    ? "image://preview/" + tile.cameraId + "?" + tile.tick : ""
            cache: false
            asynchronous: false
            smooth: true
            fillMode: Image.PreserveAspectCrop
            transform: [
                Scale {
                    origin.x: videoImage.width / 2
                    origin.y: videoImage.height / 2
                    xScale: tile.effectiveViewScale
                    yScale: tile.effectiveViewScale
                },
                Translate {
                    x: tile.panX
                    y: tile.panY
                }
            ]
        }

        Column {
            id: connectionStatusColumn
            objectName: "connectionStatusColumn"
            anchors.centerIn: parent
            z: 3
            visible: !tile.isStreaming
            spacing: Theme.spacingSm

            readonly property real maxTextWidth: Math.max(0, videoArea.width - 2 * Theme.spacingMd)

            ArcSpinner {
                id: connectionStatusSpinner
                objectName: "connectionStatusSpinner"
                width: 40
                height: 40
                anchors.horizontalCenter: parent.horizontalCenter
                visible: !tile.showConnectionFailure
            }

            Label {
                id: connectionStatusLabel
                objectName: "connectionStatusLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: tile.showConnectionFailure ? qsTr("연결 실패") : qsTr("연결 중…")
                color: tile.showConnectionFailure ? Theme.dangerText : Theme.textSecondary
                font.pixelSize: Theme.fontSizeBody
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Label {
                id: wirelessWifiHintLabel
                objectName: "wirelessWifiHintLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: tile.showWirelessWifiCta
                width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("이 PC가 카메라 Wi-Fi에 연결되어 있지 않습니다")
                color: Theme.textSecondary
                font.pixelSize: Theme.fontSizeCaption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Button {
                id: wirelessWifiReconnectButton
                objectName: "wirelessWifiReconnectButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: tile.showWirelessWifiCta
                enabled: tile.wifiReconnectActionEnabled
                width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
                leftPadding: Theme.spacingMd
                rightPadding: Theme.spacingMd
                topPadding: Theme.spacingXs
                bottomPadding: Theme.spacingXs
                text: qsTr("카메라 Wi-Fi에 연결")
                Accessible.role: Accessible.Button
                Accessible.name: text

                HoverHandler {
                    id: wifiButtonHover
                    cursorShape: Qt.PointingHandCursor
                }

                contentItem: Label {
                    text: wirelessWifiReconnectButton.text
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.WordWrap
                }

                background: Rectangle {
                    implicitHeight: 32
                    radius: Theme.radiusMd
                    border.width: 1
                    border.color: Theme.primary
                    color: wirelessWifiReconnectButton.down ? Theme.controlPressed
                         : wifiButtonHover.hovered ? Theme.primaryHover
                         : Theme.primary
                }

                onClicked: {
                    if (tile.wifiReconnectActionEnabled)
                        tile.wifiReconnectRequested(tile.registeredCameraId)
                }
            }
        }

        // Every event is one step, whatever its angle: a wheel notch and each
        // small touchpad event alike. A purely horizontal event is not wanted
        // by the vertical handler and passes on.
        WheelHandler {
            id: wheelZoom
            objectName: "wheelZoom"
            target: null
            enabled: tile.digitalZoomEnabled && tile.isStreaming
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: (event) => {
                const dy = event.angleDelta.y
                if (dy === 0) {
                    event.accepted = false
                    return
                }
                tile.viewScaleStepRequested(dy > 0 ? Theme.cameraViewZoomStep : -Theme.cameraViewZoomStep)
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
            enabled: tile.panEnabled

            property real startPanX: 0
            property real startPanY: 0

            onActiveChanged: {
                if (active) {
                    startPanX = tile.panX
                    startPanY = tile.panY
                }
            }
            onTranslationChanged: {
                if (!active)
                    return
                tile.panX = startPanX + translation.x
                tile.panY = startPanY + translation.y
                tile.clampPan()
            }
        }

        HoverHandler {
            objectName: "panCursor"
            enabled: tile.panEnabled
            cursorShape: panDrag.active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        }

        // While the Wi-Fi button is shown the surface takes no taps, so the
        // button gets the click. A press that turns into a drag is no tap.
        TapHandler {
            id: surfaceTap
            objectName: "surfaceTap"
            enabled: !tile.compactConnecting && !tile.showWirelessWifiCta
            onTapped: tile.clicked()
            onDoubleTapped: {
                if (tile.fullscreenActionEnabled)
                    tile.zoomRequested()
            }
        }
    }

    Item {
        id: topBand
        objectName: "topBand"
        x: 0
        y: Theme.spacingSm
        width: tile.width
        height: tile.topBandHeight

        Rectangle {
            id: recordingBadge
            objectName: "recordingBadge"
            x: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.recording || tile.recWarning
            width: recordingRow.implicitWidth + 2 * Theme.spacingSm
            height: tile.chipHeight
            radius: tile.chipHeight / 2
            color: Theme.overlayScrimHeavy
            border.width: 1
            border.color: Theme.borderFrosted

            RowLayout {
                id: recordingRow
                anchors.centerIn: parent
                spacing: Theme.spacingXs

                Rectangle {
                    id: recordingDot
                    objectName: "recordingDot"
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    Layout.alignment: Qt.AlignVCenter
                    radius: 5
                    color: Theme.danger

                    // Stops where it is when the recording ends; each start
                    // begins again at full opacity.
                    SequentialAnimation on opacity {
                        running: tile.recording
                        loops: Animation.Infinite
                        NumberAnimation { from: 1.0; to: 0.25; duration: 500 }
                        NumberAnimation { from: 0.25; to: 1.0; duration: 500 }
                    }
                }

                Label {
                    id: recordingLabel
                    objectName: "recordingLabel"
                    Layout.alignment: Qt.AlignVCenter
                    text: tile.recWarning ? qsTr("REC 경고") : qsTr("REC %1").arg(tile.recordingElapsedText)
                    color: tile.recWarning ? Theme.warningText : Theme.dangerMuted
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    font.family: "Consolas, Cascadia Mono, monospace"
                }
            }
        }
    }

    Rectangle {
        id: closeButton
        objectName: "closeButton"
        x: tile.width - Theme.spacingSm - width
        y: Theme.spacingSm
        z: 5
        width: tile.chipHeight
        height: tile.chipHeight
        radius: Theme.radiusMd
        visible: !tile.fullscreenView
        opacity: tile.unassignEnabled ? 1.0 : 0.45
        color: (tile.unassignEnabled && closeHover.hovered) ? Theme.danger : Theme.overlayScrimHeavy
        border.width: 1
        border.color: Theme.borderFrosted

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("슬롯에서 제거")
        Accessible.onPressAction: {
            if (tile.unassignEnabled)
                tile.closeRequested()
        }

        // The tooltip also explains a disabled button.
        ToolTip.visible: closeHover.hovered
        ToolTip.text: qsTr("슬롯에서 제거")
        ToolTip.delay: 500

        Image {
            objectName: "trashIcon"
            anchors.centerIn: parent
            width: 18
            height: 18
            sourceSize.width: 36
            sourceSize.height: 36
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/trash.svg"
            opacity: tile.unassignEnabled ? 1.0 : 0.7
        }

        HoverHandler {
            id: closeHover
            objectName: "closeHover"
            cursorShape: tile.unassignEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        TapHandler {
            objectName: "closeTap"
            enabled: tile.unassignEnabled
            onTapped: tile.closeRequested()
        }
    }

    Item {
        id: bottomBand
        objectName: "bottomBand"
        x: 0
        y: tile.height - tile.bottomEdgeMargin - height
        width: tile.width
        height: tile.bottomBandHeight

        Rectangle {
            id: onlineStatusChip
            objectName: "onlineStatusChip"

            readonly property string onlineTypeLabel: tile.cameraType === "wireless" ? qsTr("무선") : qsTr("유선")
            readonly property real maxNameWidth: nameWidthProbe.implicitWidth
            // Everything but the name: both inner margins, the dot, the two
            // row gaps and the connection badge.
            readonly property real chromeWidth: 2 * Theme.spacingSm + onlineStatusDot.width + 2 * Theme.spacingXs + 24
            readonly property real maxChipWidth: chromeWidth + maxNameWidth
            readonly property real availableWidth: Math.max(0, bottomBand.width - Theme.spacingSm
                - (tileFabRow.shown ? tileFabRow.width + Theme.spacingSm : 0))

            x: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(chipRow.implicitWidth + 2 * Theme.spacingSm, maxChipWidth, availableWidth)
            height: tile.chipHeight
            radius: tile.chipHeight / 2
            color: Theme.overlayScrimHeavy
            border.width: 1
            border.color: Theme.borderFrosted

            // Announced by its connection type, not by the camera name.
            Accessible.role: Accessible.StaticText
            Accessible.name: onlineTypeLabel

            ToolTip.visible: onlineStatusChipHover.hovered && onlineNameLabel.truncated
            ToolTip.text: tile.cameraName
            ToolTip.delay: 500

            HoverHandler {
                id: onlineStatusChipHover
            }

            // Ten syllables in the name's own font cap the name's width, so
            // the cap follows the interface font.
            Label {
                id: nameWidthProbe
                visible: false
                text: "가가가가가가가가가가"
                font.pixelSize: Theme.fontSizeCaption
                font.bold: true
            }

            RowLayout {
                id: chipRow
                anchors.centerIn: parent
                spacing: Theme.spacingXs

                Rectangle {
                    id: onlineStatusDot
                    objectName: "onlineStatusDot"
                    width: 10
                    height: 10
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                    Layout.alignment: Qt.AlignVCenter
                    radius: 5
                    color: Theme.cameraStatusIndicatorColor(tile.effectiveStatus)
                }

                Label {
                    id: onlineNameLabel
                    objectName: "onlineNameLabel"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.maximumWidth: Math.max(0, Math.min(onlineStatusChip.maxNameWidth,
                                                              onlineStatusChip.availableWidth - onlineStatusChip.chromeWidth))
                    text: tile.cameraName
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.pixelSize: Theme.fontSizeCaption
                    font.bold: true
                    elide: Text.ElideRight
                }

                ConnectionTypeBadge {
                    Layout.alignment: Qt.AlignVCenter
                    connectionType: tile.cameraType
                    badgeSize: 24
                    iconSize: 12
                }
            }
        }

        // Laid out from the right: on screen fullscreen, settings, record.
        Row {
            id: tileFabRow
            objectName: "tileFabRow"

            readonly property bool shown: tile.cameraId !== ""

            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingSm
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.spacingSm
            layoutDirection: Qt.RightToLeft
            visible: shown

            TileFabButton {
                id: recordButton
                objectName: "recordButton"
                size: tile.tileFabSize
                actionEnabled: tile.recordEnabled
                accessibleName: tile.recording ? qsTr("녹화 중지") : qsTr("녹화 시작")
                color: tile.recording
                       ? (pressed ? Theme.dangerText : hovered ? "#C93A3F" : Theme.danger)
                       : (pressed ? "#5C2022" : hovered ? "#4A1819" : Theme.overlayVideo)
                border.color: tile.recording ? Theme.dangerMuted
                            : pressed ? Theme.dangerText
                            : hovered ? Theme.dangerMuted
                            : Theme.danger
                onActivated: tile.recordToggled()

                Rectangle {
                    objectName: "recordGlyph"
                    anchors.centerIn: parent
                    width: tile.recording ? 12 : 14
                    height: width
                    radius: tile.recording ? 2 : 7
                    color: tile.recording ? Theme.textPrimary
                         : recordButton.pressed ? Theme.dangerText
                         : recordButton.hovered ? Theme.dangerMuted
                         : Theme.danger
                }
            }

            TileFabButton {
                id: settingsButton
                objectName: "settingsButton"
                size: tile.tileFabSize
                actionEnabled: tile.settingsActionEnabled
                accessibleName: qsTr("카메라 설정 열기")
                color: pressed ? Theme.controlPressed : hovered ? Theme.surfaceRaised : Theme.overlayVideo
                border.color: hovered ? Theme.border : Theme.borderFrosted
                onActivated: tile.settingsRequested()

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
                size: tile.tileFabSize
                actionEnabled: tile.fullscreenActionEnabled
                hoverWhileDisabled: true
                accessibleName: tile.fullscreenView ? qsTr("전체화면 해제") : qsTr("전체화면")
                color: pressed ? Theme.controlPressed : hovered ? Theme.surfaceRaised : Theme.overlayVideo
                border.color: hovered ? Theme.border : Theme.borderFrosted
                onActivated: tile.zoomRequested()

                ToolTip.visible: hovered
                ToolTip.text: tile.fullscreenView ? qsTr("전체화면 해제")
                            : tile.fullscreenEnabled ? qsTr("전체화면")
                            : qsTr("2분할에서만 전체화면을 사용할 수 있습니다")
                ToolTip.delay: 500

                Image {
                    objectName: "fullscreenGlyph"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    sourceSize.width: 40
                    sourceSize.height: 40
                    fillMode: Image.PreserveAspectFit
                    source: tile.fullscreenView ? "qrc:/icons/fullscreen-exit.svg" : "qrc:/icons/fullscreen.svg"
                    opacity: tile.fullscreenActionEnabled ? 1.0 : 0.7
                }
            }
        }
    }

    // Visual only; while the drawer is open its own layer takes the presses.
    Rectangle {
        id: settingsTileDim
        objectName: "settingsTileDim"
        anchors.fill: parent
        z: 50
        visible: tile.settingsOpen
        color: Theme.overlayScrim
    }
}
