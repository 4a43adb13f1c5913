import QtQuick
import PAVOCameraManager

// The drawn text of a combo box, the same in the closed control and in a
// row: one elided text, or, when split, a prefix at its natural width
// followed by a suffix elided into the rest. partName names the parts
// ("current" or "delegate" + "PlainLabel", "Prefix", "SuffixLabel").
Item {
    id: label

    property string partName
    property string plainText
    property var split: ({ prefix: "", suffix: "", emphasize: false })
    property bool prefixBold: false
    property color textColor
    property color suffixColor
    property string fontFamily

    readonly property bool truncated: (plain.visible && plain.truncated)
        || (suffixText.visible && suffixText.truncated)

    Text {
        id: plain
        objectName: label.partName + "PlainLabel"
        visible: !label.split.emphasize
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingSm
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: label.plainText
        textFormat: Text.PlainText
        color: label.textColor
        font.family: label.fontFamily
        font.pixelSize: Theme.controlFontSize
    }

    Row {
        visible: label.split.emphasize
        x: Theme.spacingSm
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, label.width - Theme.spacingSm)

        Text {
            id: prefixText
            objectName: label.partName + "Prefix"
            text: label.split.prefix
            textFormat: Text.PlainText
            color: label.textColor
            font.family: label.fontFamily
            font.pixelSize: Theme.controlFontSize
            font.bold: label.prefixBold
        }

        Text {
            id: suffixText
            objectName: label.partName + "SuffixLabel"
            visible: parent.visible
            width: Math.max(0, parent.width - prefixText.implicitWidth)
            elide: Text.ElideRight
            text: label.split.suffix
            textFormat: Text.PlainText
            color: label.suffixColor
            font.family: label.fontFamily
            font.pixelSize: Theme.controlFontSize
        }
    }
}
