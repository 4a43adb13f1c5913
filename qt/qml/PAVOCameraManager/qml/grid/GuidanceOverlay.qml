import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import PAVOCameraManager

// Shown in place of the grid while no camera is registered; it points the
// operator to the side panel's register button by its visible text.
ColumnLayout {
    id: overlay
    objectName: "guidanceOverlay"

    spacing: Theme.spacingMd

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 96
        implicitHeight: 96
        radius: 48
        color: Theme.surface
        border.color: Theme.border
        border.width: 1

        EmptySlotIcon {
            anchors.centerIn: parent
            width: 52
            height: 52
            iconSize: 52
        }
    }

    Label {
        objectName: "guidanceHeadline"
        Layout.alignment: Qt.AlignHCenter
        text: window.listOf(camera.devices).length > 0
              ? qsTranslate("Main", "탐색된 장치를 등록하세요")
              : qsTranslate("Main", "연결된 카메라가 없습니다")
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeTitle
        font.bold: true
        wrapMode: Text.NoWrap
    }

    Label {
        objectName: "guidanceHint"
        Layout.alignment: Qt.AlignHCenter
        text: qsTranslate("Main", "왼쪽 [등록]에서 연결 방식과 모델을 선택하세요.")
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.NoWrap
    }
}
