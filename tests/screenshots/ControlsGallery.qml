import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// Every shared control in its states, on one page, for the screenshot
// comparison. Pop-ups (an open combo box, a dialog, a tooltip) are opened
// once the window shows; `settled` turns true when their transitions are over.
ApplicationWindow {
    id: window
    width: 1000
    height: 640
    visible: true
    color: Theme.background
    font: AppFonts.fontForLanguage("ko", Theme.fontSizeBody)

    property bool settled: false

    readonly property var cameraRows: [
        { displayName: "(비어 있음)", registeredCameraId: "" },
        { displayName: "정문 카메라", registeredCameraId: "reg_1a2b3c4d" },
        { displayName: "A camera name far too long for the picker", registeredCameraId: "reg_5e6f7a8b" }
    ]
    readonly property var deviceRows: [
        { displayLabel: "선택 안 함", registeredCameraId: "" },
        { displayLabel: "USB Camera (video0)", registeredCameraId: "reg_1" },
        { displayLabel: "USB Camera (video2) — 사용 중", registeredCameraId: "reg_2", comboEnabled: false },
        { displayLabel: "USB Camera (video4)", registeredCameraId: "reg_3" }
    ]
    readonly property var qualityRows: [
        { label: "표준" },
        { label: "고품질 (고용량)", dangerSuffixAfter: " (" }
    ]

    component Caption: Text {
        color: Theme.textSecondary
        font.family: window.font.family
        font.pixelSize: Theme.fontSizeCaption
        textFormat: Text.PlainText
    }

    GridLayout {
        x: Theme.spacingLg
        y: Theme.spacingLg
        width: 440
        columns: 2
        columnSpacing: Theme.spacingMd
        rowSpacing: Theme.spacingSm

        Caption { text: "Combo: selected, muted none" }
        Caption { text: "Combo: placeholder, disabled" }
        CompactComboBox {
            Layout.preferredWidth: 200
            model: window.cameraRows
            textRole: "displayName"
            currentIndex: 1
        }
        CompactComboBox {
            Layout.preferredWidth: 200
            model: window.deviceRows
            textRole: "displayLabel"
            currentIndex: -1
            placeholderText: "장치를 선택하세요."
        }
        CompactComboBox {
            Layout.preferredWidth: 200
            model: window.cameraRows
            textRole: "displayName"
            currentIndex: 0
        }
        CompactComboBox {
            Layout.preferredWidth: 200
            model: window.qualityRows
            currentIndex: 1
            enabled: false
        }
        CompactComboBox {
            Layout.preferredWidth: 200
            model: window.qualityRows
            currentIndex: 1
        }
        CompactComboBox {
            id: openCombo
            Layout.preferredWidth: 200
            model: window.deviceRows
            textRole: "displayLabel"
            currentIndex: 1
        }
    }

    ColumnLayout {
        x: Theme.spacingLg
        y: 360
        width: 440
        spacing: Theme.spacingSm

        Caption { text: "Segmented: selected, none, disabled, icons" }
        SegmentedControl {
            Layout.fillWidth: true
            options: [{ id: "0", label: "끔" }, { id: "1", label: "켬" }]
            currentId: "1"
        }
        SegmentedControl {
            Layout.fillWidth: true
            options: [{ id: "0", label: "끔" }, { id: "1", label: "켬" }]
            currentId: ""
        }
        SegmentedControl {
            Layout.fillWidth: true
            options: [{ id: "a", label: "Model A" }, { id: "b", label: "Model B" }, { id: "c", label: "Model C" }]
            currentId: "b"
            enabled: false
        }
        SegmentedControl {
            Layout.fillWidth: true
            options: [{ id: "wired", label: "유선", iconSource: "qrc:/icons/wire.png" },
                      { id: "wireless", label: "무선", iconSource: "qrc:/icons/wifi.png" }]
            currentId: "wireless"
        }
    }

    ColumnLayout {
        x: 500
        y: 360
        width: 480
        spacing: Theme.spacingSm

        Caption { text: "List card, badges, empty-slot icons, buttons" }
        DevicePanelListCard {
            Layout.fillWidth: true
            Rectangle {
                Layout.preferredWidth: 8
                Layout.preferredHeight: 8
                radius: 4
                color: Theme.cameraStatusIndicatorColor("streaming")
            }
            ConnectionTypeBadge { connectionType: "wired"; badgeSize: 24; iconSize: 12 }
            ConnectionTypeBadge { connectionType: "wireless"; badgeSize: 24; iconSize: 12 }
            Text {
                Layout.fillWidth: true
                text: "정문 카메라"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: window.font.family
                font.pixelSize: Theme.fontSizeCaption
            }
            DialogButton { kind: "secondary"; text: "이름"; implicitHeight: 28; Layout.preferredWidth: 72 }
            DialogButton { kind: "destructive"; text: "해제"; implicitHeight: 28; Layout.preferredWidth: 72 }
        }
        RowLayout {
            spacing: Theme.spacingMd
            ConnectionTypeBadge { connectionType: "wired" }
            ConnectionTypeBadge { connectionType: "wireless" }
            EmptySlotIcon { }
            Rectangle {
                implicitWidth: 96
                implicitHeight: 96
                radius: 48
                color: Theme.surface
                border.width: 1
                border.color: Theme.border
                EmptySlotIcon { anchors.centerIn: parent; width: 52; height: 52 }
            }
            CloseIconButton { }
            Flickable {
                id: scrolled
                implicitWidth: 90
                implicitHeight: 96
                clip: true
                contentWidth: width - Theme.scrollbarGutter
                contentHeight: 300
                ScrollBar.vertical: ThemedScrollBar { }
                Column {
                    width: scrolled.contentWidth
                    Repeater {
                        model: 12
                        Caption { text: "row " + index }
                    }
                }
            }
        }
        RowLayout {
            spacing: Theme.spacingSm
            DialogButton { kind: "flat"; text: "신규 카메라로 등록" }
            DialogButton { kind: "secondary"; text: "취소" }
            DialogButton { kind: "primary"; text: "확인" }
            DialogButton { kind: "primary"; text: "확인"; enabled: false }
        }
    }

    Rectangle {
        id: tipAnchor
        x: 500
        y: 290
        width: 180
        height: 30
        radius: Theme.radiusSm
        color: Theme.surfaceRaised
        Caption { anchors.centerIn: parent; text: "Tooltip anchor" }
    }

    ToolTip {
        id: tip
        parent: tipAnchor
        text: "<b>Not bold</b>: outside text stays plain"
        timeout: 600000
    }

    ThemedDialog {
        id: dialog
        heading: "카메라 이름 변경"
        width: Theme.dialogWidthNarrow
        bodyHeight: message.implicitHeight + 2 * Theme.spacingMd
        modal: false
        closePolicy: Popup.NoAutoClose
        x: 600
        y: Theme.spacingLg
        footerButtons: [
            DialogButton { kind: "secondary"; text: "취소" },
            DialogButton { kind: "primary"; text: "확인" }
        ]
        Text {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacingLg
            anchors.verticalCenter: parent.verticalCenter
            text: "정문 카메라의 새 이름을 입력하세요. 이 이름은 녹화 폴더에도 쓰입니다."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font.family: window.font.family
            font.pixelSize: Theme.fontSizeBody
        }
    }

    Timer {
        id: settle
        interval: 800
        onTriggered: window.settled = true
    }

    onFrameSwapped: {
        if (!openCombo.popup.visible) {
            dialog.open()
            tip.open()
            openCombo.popup.open()
            settle.start()
        }
    }
}
