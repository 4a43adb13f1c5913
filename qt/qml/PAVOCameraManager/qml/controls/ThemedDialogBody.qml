import QtQuick
import PAVOCameraManager

// The opaque content shell of every dialog. Its children are only anchored,
// so it reports no implicit size: the dialog must give it implicitWidth,
// implicitHeight and height, or the body collapses to nothing.
Rectangle {
    id: body
    objectName: "themedDialogBody"

    default property alias content: inner.data

    color: Theme.surface

    Item {
        id: inner
        anchors.fill: parent
    }
}
