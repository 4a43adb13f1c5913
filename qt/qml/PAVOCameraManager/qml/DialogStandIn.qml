import QtQml
import PAVOCameraManager

// What the page needs of a dialog that is not built yet: open, close and
// the visible flag with the popup's signals, without any window of its own.
// The named stand-ins below add the members their callers set.
QtObject {
    property bool visible: false

    signal opened()
    signal closed()

    function open() {
        if (visible)
            return
        visible = true
        opened()
    }

    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }
}
