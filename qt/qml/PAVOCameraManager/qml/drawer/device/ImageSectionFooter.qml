import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// The end of the image settings: why a wired camera's "적용" is blocked,
// "적용" itself (the whole wired image in one batch) and a wireless camera's
// reload. Visibility and enabling are the drawer's flags.
ColumnLayout {
    id: footer
    objectName: "imageSectionFooter"

    required property var drawer
    readonly property alias applyButton: wiredApplyButton
    readonly property alias reloadButton: reloadButton
    readonly property alias selectionHint: wiredSelectionHint

    // Hidden as a whole when none of its controls shows, so it takes no room.
    visible: drawer.showWiredSelectionHint || drawer.showWiredImageControls || drawer.isWireless
    spacing: Theme.spacingMd

    Label {
        id: wiredSelectionHint
        objectName: "wiredSelectionHint"
        Layout.fillWidth: true
        visible: footer.drawer.showWiredSelectionHint
        text: {
            footer.drawer.i18nRev
            return qsTranslate("SettingsDrawer", "상하 반전·좌우 반전·포커스 어시스트를 모두 선택하면 적용할 수 있습니다.")
        }
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.settingsSectionDescSize
        wrapMode: Text.WordWrap
    }

    Button {
        id: wiredApplyButton
        objectName: "wiredApplyButton"

        Layout.fillWidth: true
        Layout.preferredHeight: 34
        visible: footer.drawer.showWiredImageControls
        enabled: footer.drawer.wiredApplyEnabled
        hoverEnabled: true
        text: {
            footer.drawer.i18nRev
            return cameraSettings.busy || footer.drawer.wiredApplyLatch ? qsTranslate("SettingsDrawer", "적용 중…")
                                                                       : qsTranslate("SettingsDrawer", "적용")
        }
        onClicked: footer.drawer.applyWiredDraft()

        HoverHandler {
            enabled: wiredApplyButton.enabled
            cursorShape: wiredApplyButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        contentItem: Text {
            text: wiredApplyButton.text
            textFormat: Text.PlainText
            font.family: wiredApplyButton.font.family
            color: wiredApplyButton.enabled ? Theme.textOnPrimary : Theme.disabled
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        background: Rectangle {
            implicitHeight: 34
            radius: Theme.radiusMd
            border.width: 1
            border.color: wiredApplyButton.enabled ? Theme.primary : Theme.borderSubtle
            color: !wiredApplyButton.enabled ? Theme.surfaceRaised
                 : wiredApplyButton.pressed ? Theme.controlPressed
                 : wiredApplyButton.hovered ? Theme.primaryHover
                 : Theme.primary
        }
    }

    Button {
        id: reloadButton
        objectName: "reloadButton"

        Layout.fillWidth: true
        visible: footer.drawer.isWireless
        enabled: footer.drawer.panelControlsEnabled && !cameraSettings.busy && !!footer.drawer.selectedCam
        hoverEnabled: true
        text: { footer.drawer.i18nRev; return qsTranslate("SettingsDrawer", "설정 다시 불러오기") }
        onClicked: cameraSettings.loadSettings()

        HoverHandler {
            enabled: reloadButton.enabled
            cursorShape: reloadButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        contentItem: Text {
            text: reloadButton.text
            textFormat: Text.PlainText
            font.family: reloadButton.font.family
            color: Theme.textPrimary
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            implicitHeight: 34
            radius: Theme.radiusMd
            border.width: 1
            border.color: Theme.borderSubtle
            color: reloadButton.hovered ? Theme.surfaceRaised : Theme.surface
        }
    }
}
