import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The camera's capture format as it stands, for a camera whose format the
// operator cannot choose. Built but never shown: the output profile alone
// decides what is recorded. Its texts keep the tab's translation context.
Column {
    id: section
    objectName: "readonlyFormatSection"

    // The drawer whose recording state and choices the section shows.
    required property var drawer

    width: parent.width
    spacing: Theme.spacingSm
    visible: false && section.drawer.formatReadOnly

    DrawerSectionTitle {
        text: qsTranslate("RecordingSettingsTab", "카메라 해상도 / FPS")
    }

    DrawerSectionDivider { }

    Item {
        objectName: "readonlyFormatHolder"
        width: parent.width
        height: readonlyFormatRow.implicitHeight

        ToolTip.visible: formatReadonlyHover.hovered
        ToolTip.text: section.drawer.formatReadOnlyTooltip
        ToolTip.delay: 500

        Row {
            id: readonlyFormatRow
            objectName: "readonlyFormatRow"
            anchors.fill: parent
            spacing: Theme.spacingSm

            Item {
                width: (readonlyFormatRow.width - readonlyFormatRow.spacing) / 2
                height: readonlyResolutionCombo.implicitHeight

                SettingsComboBox {
                    id: readonlyResolutionCombo
                    objectName: "readonlyResolutionCombo"
                    anchors.fill: parent
                    enabled: false
                    textRole: "label"
                    currentIndex: 0
                    model: {
                        const resolution = section.drawer.recInfo.resolution
                        const label = (typeof resolution === "string" && resolution !== "") ? resolution : "—"
                        return [{ label: label }]
                    }
                }
            }

            Item {
                width: (readonlyFormatRow.width - readonlyFormatRow.spacing) / 2
                height: readonlyFpsCombo.implicitHeight

                SettingsComboBox {
                    id: readonlyFpsCombo
                    objectName: "readonlyFpsCombo"
                    anchors.fill: parent
                    enabled: false
                    textRole: "label"
                    currentIndex: 0
                    model: {
                        const fps = section.drawer.recInfo.fps
                        return [{ label: fps ? String(fps) + " fps" : "—" }]
                    }
                }
            }
        }

        HoverHandler {
            id: formatReadonlyHover
            objectName: "formatReadonlyHover"
            enabled: section.drawer.formatReadOnly
        }
    }
}
