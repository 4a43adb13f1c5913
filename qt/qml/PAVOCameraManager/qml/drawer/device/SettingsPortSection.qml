import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import PAVOCameraManager

// The device tab's settings-port section of a wired camera: the serial port
// that carries the camera's register protocol, picked by the operator (the
// system cannot pair it with the video device), a re-scan of the ports and,
// on Linux, the installation of the port access rule. The selection is the
// camera settings service's; the combo only shows it and passes on the
// operator's pick. It never picks a row itself: any USB serial device may
// be listed first, and it would then receive the camera's register frames.
ColumnLayout {
    id: section
    objectName: "settingsPortSection"

    required property var drawer
    // Two controls exist only on Linux and one only elsewhere; a test sets
    // this to reach the other branch.
    property bool isLinux: Qt.platform.os === "linux"
    readonly property alias comCombo: comCombo

    visible: drawer.showWiredComUi
    spacing: Theme.settingsSectionTitleToDesc

    DrawerSectionTitle {
        Layout.fillWidth: true
        text: { section.drawer.i18nRev; return qsTranslate("SettingsDrawer", "설정 포트") }
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }

    DrawerSectionDivider {
        Layout.fillWidth: true
    }

    Label {
        objectName: "settingsPortDescription"
        Layout.fillWidth: true
        Layout.topMargin: Theme.settingsSectionTitleToDesc
        Layout.bottomMargin: Theme.settingsSectionDescToControl
        visible: !cameraSettings.serialAccessDenied
        text: {
            section.drawer.i18nRev
            return qsTranslate("SettingsDrawer", "미리보기 화면의 카메라와 설정 포트는 별개입니다. 설정할 카메라에 연결된 USB 케이블(포트)을 선택하세요.")
        }
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.settingsSectionDescSize
        wrapMode: Text.WordWrap
    }

    Label {
        objectName: "settingsPortPermissionWarning"
        Layout.fillWidth: true
        Layout.topMargin: Theme.settingsSectionTitleToDesc
        Layout.bottomMargin: Theme.settingsSectionDescToControl
        visible: cameraSettings.serialAccessDenied && section.isLinux
        text: {
            section.drawer.i18nRev
            return qsTranslate("SettingsDrawer", "이 포트를 사용하려면 권한이 필요합니다. 아래 버튼을 눌러 설정하세요.")
        }
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.settingsSectionDescSize
        wrapMode: Text.WordWrap
    }

    Item {
        objectName: "settingsPortHolder"
        Layout.fillWidth: true
        implicitHeight: section.drawer.serialPortsAvailable ? comCombo.implicitHeight : emptyPortPicker.implicitHeight

        SettingsComboBox {
            id: comCombo
            objectName: "comCombo"

            // True while syncPortSelection runs: its own write to the current
            // row raises notifications that must not re-enter it, nor count
            // as the operator's pick.
            property bool syncingPort: false

            // Shows the service's selection: its row when it is listed, no
            // row otherwise. The service is never written from here.
            function syncPortSelection() {
                if (syncingPort)
                    return
                syncingPort = true
                const wanted = cameraSettings.selectedSerialPort
                let row = -1
                for (let i = 0; wanted !== "" && i < count; ++i) {
                    if (String(valueAt(i)) === wanted) {
                        row = i
                        break
                    }
                }
                currentIndex = row
                syncingPort = false
            }

            anchors.fill: parent
            visible: section.drawer.serialPortsAvailable
            enabled: section.drawer.panelControlsEnabled && !cameraSettings.busy && section.drawer.serialPortsAvailable
            model: cameraSettings.serialPorts
            textRole: "description"
            valueRole: "id"
            placeholderText: { section.drawer.i18nRev; return qsTranslate("SettingsDrawer", "설정 포트를 선택하세요") }

            Component.onCompleted: syncPortSelection()
            onCountChanged: syncPortSelection()
            // The model follows the service's list through its binding; the
            // order of that update and of the service's signal is the
            // framework's, so both start the synchronisation.
            onModelChanged: syncPortSelection()
            // The operator's pick, the only way a port becomes the camera's.
            onActivated: {
                if (syncingPort)
                    return
                cameraSettings.selectedSerialPort = String(currentValue)
            }

            Connections {
                target: cameraSettings
                function onSerialPortsChanged() {
                    comCombo.syncPortSelection()
                    Qt.callLater(comCombo.syncPortSelection)
                }
                function onSelectedSerialPortChanged() { comCombo.syncPortSelection() }
            }
        }

        Rectangle {
            id: emptyPortPicker
            objectName: "emptyPortPicker"
            anchors.fill: parent
            implicitHeight: Theme.controlRowHeight
            visible: !section.drawer.serialPortsAvailable
            radius: Theme.radiusMd
            color: Theme.surfaceRaised
            border.width: 1
            border.color: Theme.borderSubtle

            Label {
                anchors.fill: parent
                leftPadding: Theme.spacingSm
                rightPadding: Theme.spacingSm + 24
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: { section.drawer.i18nRev; return qsTranslate("SettingsDrawer", "연결된 설정 포트가 없습니다") }
                textFormat: Text.PlainText
                color: Theme.textMutedOverlay
                font.pixelSize: Theme.fontSizeCaption
            }
        }
    }

    Label {
        objectName: "settingsPortCableHint"
        Layout.fillWidth: true
        visible: section.drawer.showWiredComUi && !section.drawer.serialPortsAvailable
        text: {
            section.drawer.i18nRev
            return qsTranslate("SettingsDrawer", "설정용 USB 케이블을 연결한 뒤 [포트 새로고침]을 누르세요.")
        }
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Button {
        id: refreshComButton
        objectName: "refreshComButton"

        Layout.fillWidth: true
        enabled: section.drawer.panelControlsEnabled && !cameraSettings.refreshingSerialPorts && !cameraSettings.busy
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        text: {
            section.drawer.i18nRev
            return cameraSettings.refreshingSerialPorts ? qsTranslate("SettingsDrawer", "새로고침 중…")
                                                        : qsTranslate("SettingsDrawer", "포트 새로고침")
        }
        Accessible.role: Accessible.Button
        Accessible.name: { section.drawer.i18nRev; return qsTranslate("SettingsDrawer", "포트 새로고침") }
        onClicked: cameraSettings.refreshSerialPorts(true)

        HoverHandler {
            enabled: refreshComButton.enabled
            cursorShape: refreshComButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        contentItem: Text {
            text: refreshComButton.text
            textFormat: Text.PlainText
            font.family: refreshComButton.font.family
            color: refreshComButton.enabled ? Theme.textPrimary : Theme.disabled
            font.pixelSize: Theme.fontSizeCaption
            opacity: refreshComButton.activeFocus ? 0.92 : 1.0
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        background: Rectangle {
            implicitHeight: 32
            radius: Theme.radiusMd
            border.width: 1
            border.color: Theme.borderSubtle
            color: !refreshComButton.enabled ? Theme.surfaceRaised
                 : refreshComButton.pressed ? Theme.controlPressed
                 : refreshComButton.hovered ? Theme.controlHover
                 : Theme.surface
        }
    }

    Label {
        objectName: "settingsPortDriverNote"
        Layout.fillWidth: true
        visible: cameraSettings.serialAccessDenied && !section.isLinux && !cameraSettings.wiredRxCapable
        text: {
            section.drawer.i18nRev
            return qsTranslate("SettingsDrawer", "이 포트를 다른 프로그램이 사용 중이거나 드라이버에 문제가 있을 수 있습니다. 다른 프로그램을 종료한 뒤 다시 선택하세요.")
        }
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }

    Button {
        id: serialUdevSetupButton
        objectName: "serialUdevSetupButton"

        Layout.fillWidth: true
        visible: section.isLinux && section.drawer.showWiredComUi && cameraSettings.serialAccessDenied
        enabled: section.drawer.panelControlsEnabled && !cameraSettings.busy
        hoverEnabled: true
        text: { section.drawer.i18nRev; return qsTranslate("SettingsDrawer", "포트 사용 권한 설정") }
        onClicked: cameraSettings.installSerialUdevRules()

        HoverHandler {
            cursorShape: serialUdevSetupButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        contentItem: Text {
            text: serialUdevSetupButton.text
            textFormat: Text.PlainText
            font.family: serialUdevSetupButton.font.family
            color: serialUdevSetupButton.enabled ? Theme.textOnPrimary : Theme.disabled
            font.pixelSize: Theme.fontSizeCaption
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        background: Rectangle {
            implicitHeight: 32
            radius: Theme.radiusMd
            border.width: 1
            border.color: serialUdevSetupButton.enabled ? Theme.danger : Theme.borderSubtle
            color: !serialUdevSetupButton.enabled ? Theme.surfaceRaised
                 : serialUdevSetupButton.pressed ? Qt.darker(Theme.danger, 1.25)
                 : serialUdevSetupButton.hovered ? Qt.lighter(Theme.danger, 1.12)
                 : Theme.danger
        }
    }
}
