import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// The body of a notice on the main page: a bold line saying what it is
// about, the message, and the reason a service gave, in the danger colour.
// Every line is outside text or carries some, so all are plain text; a
// line without text takes no room.
Column {
    id: lines

    property string leadText: ""
    property string messageText: ""
    property string reasonText: ""
    // The notice names its lines.
    property alias leadName: lead.objectName
    property alias messageName: message.objectName
    property alias reasonName: reason.objectName

    spacing: Theme.spacingSm

    Label {
        id: lead
        width: parent.width
        visible: text !== ""
        text: lines.leadText
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        font.bold: true
        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
    }

    Label {
        id: message
        width: parent.width
        visible: text !== ""
        text: lines.messageText
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.WordWrap
    }

    Label {
        id: reason
        width: parent.width
        visible: text !== ""
        text: lines.reasonText
        textFormat: Text.PlainText
        color: Theme.dangerText
        font.pixelSize: Theme.fontSizeCaption
        wrapMode: Text.WordWrap
    }
}
