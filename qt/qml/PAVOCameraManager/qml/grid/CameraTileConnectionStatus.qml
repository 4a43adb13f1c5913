import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// What a camera tile's surface shows while it has no picture: a spinner and
// "connecting", or the connection failure, and for a wireless camera whose
// network the PC has left, the button that asks to join it again. Its texts
// keep the tile's translation context.
Column {
    id: connectionStatusColumn
    objectName: "connectionStatusColumn"

    required property bool showConnectionFailure
    required property bool showWirelessWifiCta
    required property bool wifiReconnectActionEnabled
    // The widest a line may be: the surface less its margins.
    required property real maxTextWidth

    signal wifiReconnectRequested()

    spacing: Theme.spacingSm

    ArcSpinner {
        id: connectionStatusSpinner
        objectName: "connectionStatusSpinner"
        width: 40
        height: 40
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !connectionStatusColumn.showConnectionFailure
    }

    Label {
        id: connectionStatusLabel
        objectName: "connectionStatusLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: connectionStatusColumn.showConnectionFailure ? qsTranslate("CameraTile", "연결 실패")
                                                           : qsTranslate("CameraTile", "연결 중…")
        color: connectionStatusColumn.showConnectionFailure ? Theme.dangerText : Theme.textSecondary
        font.pixelSize: Theme.fontSizeBody
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Label {
        id: wirelessWifiHintLabel
        objectName: "wirelessWifiHintLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: connectionStatusColumn.showWirelessWifiCta
        width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTranslate("CameraTile", "이 PC가 카메라 Wi-Fi에 연결되어 있지 않습니다")
        color: Theme.textSecondary
        font.pixelSize: Theme.fontSizeCaption
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Button {
        id: wirelessWifiReconnectButton
        objectName: "wirelessWifiReconnectButton"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: connectionStatusColumn.showWirelessWifiCta
        enabled: connectionStatusColumn.wifiReconnectActionEnabled
        width: Math.min(implicitWidth, connectionStatusColumn.maxTextWidth)
        leftPadding: Theme.spacingMd
        rightPadding: Theme.spacingMd
        topPadding: Theme.spacingXs
        bottomPadding: Theme.spacingXs
        text: qsTranslate("CameraTile", "카메라 Wi-Fi에 연결")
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
            if (connectionStatusColumn.wifiReconnectActionEnabled)
                connectionStatusColumn.wifiReconnectRequested()
        }
    }
}
