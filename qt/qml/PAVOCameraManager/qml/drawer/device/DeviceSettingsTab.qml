import QtQuick
import QtQuick.Layouts
import PAVOCameraManager

// The settings drawer's device tab: one scrolling page with the settings
// port of a wired camera, the on/off rows, the level sliders, the image
// footer and, for a wireless camera, the network sections.
SettingsTabPage {
    id: page
    objectName: "deviceSettingsTab"

    readonly property alias imageCol: imageCol
    readonly property alias portSection: portSection
    readonly property alias footer: footer
    // Written back by the drawer's resynchronisation.
    readonly property Item flipSwitch: flipRow.control
    readonly property Item mirrorSwitch: mirrorRow.control
    readonly property Item focusSwitch: focusRow.control
    readonly property Item shadingSlider: shadingBlock.control
    readonly property Item senseSlider: senseBlock.control

    contentHeight: imageCol.implicitHeight

    ColumnLayout {
        id: imageCol
        objectName: "imageCol"
        width: page.drawer.contentColumnWidth
        spacing: Theme.spacingMd

        SettingsPortSection {
            id: portSection
            Layout.fillWidth: true
            drawer: page.drawer
        }

        ImageSwitchRow {
            id: flipRow
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.isWireless
            switchName: "flipSwitch"
            hoverName: "flipHover"
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "상하 반전 (Flip)") }
            draft: page.drawer.draftFlip
            onCommitted: (on) => {
                page.drawer.draftFlip = on ? 1 : 0
                cameraSettings.setFlip(on)
            }
        }

        ImageSegmentRow {
            objectName: "flipSegments"
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.showWiredImageControls
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "상하 반전 (Flip)") }
            draft: page.drawer.draftFlip
            onPicked: (value) => page.drawer.draftFlip = value
        }

        ImageSwitchRow {
            id: mirrorRow
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.isWireless
            switchName: "mirrorSwitch"
            hoverName: "mirrorHover"
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "좌우 반전 (Mirror)") }
            draft: page.drawer.draftMirror
            onCommitted: (on) => {
                page.drawer.draftMirror = on ? 1 : 0
                cameraSettings.setMirror(on)
            }
        }

        ImageSegmentRow {
            objectName: "mirrorSegments"
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.showWiredImageControls
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "좌우 반전 (Mirror)") }
            draft: page.drawer.draftMirror
            onPicked: (value) => page.drawer.draftMirror = value
        }

        ImageSwitchRow {
            id: focusRow
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.isWireless
            switchName: "focusSwitch"
            hoverName: "focusHover"
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "그리드 표시 (Show Grid)") }
            draft: page.drawer.draftFocus
            onCommitted: (on) => {
                page.drawer.draftFocus = on ? 1 : 0
                cameraSettings.setFocus(on)
            }
        }

        ImageSegmentRow {
            objectName: "focusSegments"
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.showWiredImageControls
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "포커스 어시스트 (Focus Assist)") }
            draft: page.drawer.draftFocus
            onPicked: (value) => page.drawer.draftFocus = value
        }

        ImageLevelSlider {
            id: shadingBlock
            objectName: "shadingBlock"
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.isWireless || page.drawer.showWiredImageControls
            sliderName: "shadingSlider"
            hoverName: "shadingHover"
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "밝기") }
            to: 9
            draft: page.drawer.draftShading
            onMovedTo: (level) => page.drawer.draftShading = level
            onReleasedAt: (level) => {
                page.drawer.draftShading = level
                if (!page.drawer.isWired)
                    cameraSettings.setShading(level)
            }
        }

        ImageLevelSlider {
            id: senseBlock
            objectName: "senseBlock"
            Layout.fillWidth: true
            drawer: page.drawer
            visible: page.drawer.isWireless || page.drawer.showWiredImageControls
            sliderName: "senseSlider"
            hoverName: "senseHover"
            title: { page.drawer.i18nRev; return qsTranslate("SettingsDrawer", "감도") }
            to: 10
            draft: page.drawer.draftSense
            onMovedTo: (level) => page.drawer.draftSense = level
            onReleasedAt: (level) => {
                page.drawer.draftSense = level
                if (!page.drawer.isWired)
                    cameraSettings.setSense(level)
            }
        }

        ImageSectionFooter {
            id: footer
            Layout.fillWidth: true
            drawer: page.drawer
        }

        // The wireless camera's network sections: separator, congestion
        // entry, channel and network name.
        WifiNetworkSections {
            Layout.fillWidth: true
            drafts: page.drawer.networkDrafts
            congestionDialog: page.drawer.wifiCongestionDialog
        }
    }
}
