import QtQuick
import QtQuick.Controls.Basic
import PAVOCameraManager

// The interface's drop-down picker. It imports the Basic style itself so it
// keeps that base whatever the application style is. Rows are ComboItem maps
// (or a list model with get()); the shown text follows the ComboItem key
// order, not textRole, which only matters through the fallback.
ComboBox {
    id: control
    objectName: "compactComboBox"

    property int maxVisibleRows: 6
    property int rowHeight: Theme.controlRowHeight
    property string placeholderText: ""
    property bool textEditable: false
    property int maximumLength: 32767
    property string typedText: ""
    property var inputValidator: null

    function modelItemAt(index) {
        if (!control.model || index < 0)
            return null
        if (typeof control.model.get === "function")
            return control.model.get(index)
        return control.model[index]
    }

    // Called by a row's click handler with copies of its index and item: a
    // screen's activated handler may rebuild the model and destroy the row,
    // so after activated nothing but the control and its pop-up is touched.
    function commitActivatedSelection(activatedIndex, itemModel) {
        control.currentIndex = activatedIndex
        if (control.textEditable)
            control.typedText = Theme.comboItemPlainText(itemModel, control.textAt(activatedIndex))
        control.activated(activatedIndex)
        control.popup.close()
        control.forceActiveFocus()
    }

    // The pointer may not choose a disabled row, and neither may the keys:
    // the base control's arrow keys would step onto it and Enter would
    // commit it, so they step over disabled rows and a disabled highlight is
    // not committed.
    function isRowEnabled(index) {
        const item = control.modelItemAt(index)
        return !(item && item.comboEnabled === false)
    }

    function nextEnabledRow(from, step) {
        for (let i = from + step; i >= 0 && i < control.count; i += step) {
            if (control.isRowEnabled(i))
                return i
        }
        return -1
    }

    function handleNavigationKey(event) {
        const step = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1 : 0
        const open = control.popup.visible
        if (step !== 0) {
            const from = open ? control.highlightedIndex : control.currentIndex
            const target = control.nextEnabledRow(from, step)
            if (target === from + step || from + step < 0 || from + step >= control.count)
                return  // the base control's own step is fine
            event.accepted = true
            if (target < 0)
                return
            if (open) {
                // highlightedIndex is the base control's own: step it there.
                for (let i = from; i !== target; i += step) {
                    if (step > 0)
                        control.incrementCurrentIndex()
                    else
                        control.decrementCurrentIndex()
                }
            } else {
                control.currentIndex = target
                control.activated(target)
            }
            return
        }
        control.blockDisabledCommit(event)
    }

    // The base control commits the highlighted row on the key's release.
    function blockDisabledCommit(event) {
        if (control.popup.visible
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && control.highlightedIndex >= 0 && !control.isRowEnabled(control.highlightedIndex))
            event.accepted = true
    }

    implicitHeight: rowHeight
    padding: 0
    topPadding: 0
    bottomPadding: 0
    leftPadding: 0
    rightPadding: 0
    hoverEnabled: enabled
    font.pixelSize: Theme.controlFontSize

    Keys.onPressed: (event) => control.handleNavigationKey(event)
    Keys.onReleased: (event) => control.blockDisabledCommit(event)

    // typedText and the text input follow each other both ways; equal
    // values are not written back, so the two never loop.
    onTypedTextChanged: {
        if (editInput.text !== control.typedText)
            editInput.text = control.typedText
    }

    HoverHandler {
        enabled: control.enabled
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    background: Rectangle {
        implicitHeight: control.rowHeight
        radius: Theme.radiusMd
        border.width: 1
        border.color: control.enabled ? Theme.borderSubtle : Theme.controlDisabledBorder
        color: !control.enabled ? Theme.controlDisabledBackground
             : control.pressed ? Theme.controlPressed
             : control.hovered ? Theme.controlHover
             : Theme.surfaceRaised
    }

    indicator: Image {
        objectName: "comboIndicator"
        x: control.width - width - Theme.controlIconEdgeInset
        y: (control.height - height) / 2
        width: Theme.controlIconSize
        height: Theme.controlIconSize
        sourceSize.width: Theme.controlIconSourceSize
        sourceSize.height: Theme.controlIconSourceSize
        fillMode: Image.PreserveAspectFit
        source: control.popup.visible ? "qrc:/icons/chevron-up.png" : "qrc:/icons/chevron-down.png"
    }

    contentItem: Item {
        id: currentContent
        objectName: "currentContent"

        readonly property bool showingPlaceholder: control.currentIndex < 0 && control.placeholderText !== ""
        readonly property var currentModelItem: {
            control.count  // re-read when the rows change
            return control.modelItemAt(control.currentIndex)
        }
        readonly property string resolvedPlain: showingPlaceholder ? control.placeholderText
            : String(Theme.comboItemPlainText(currentModelItem, control.displayText))
        readonly property bool dangerSuffix: !showingPlaceholder && !!currentModelItem
            && !!currentModelItem.dangerSuffixAfter
        readonly property string splitDelimiter: dangerSuffix ? String(currentModelItem.dangerSuffixAfter)
            : (!showingPlaceholder && currentModelItem && currentModelItem.emphasizePrefixBefore
               ? String(currentModelItem.emphasizePrefixBefore) : "")
        readonly property var textSplit: Theme.splitPrefixBefore(resolvedPlain, splitDelimiter)
        readonly property bool prefixEmphasis: !dangerSuffix && !!currentModelItem
            && !!currentModelItem.emphasizePrefixBefore && textSplit.emphasize
        readonly property bool rowZeroMuted: {
            if (control.currentIndex !== 0 || control.count <= 0)
                return false
            const first = control.modelItemAt(0)
            return !!first && first.registeredCameraId === ""
        }
        readonly property color labelColor: !control.enabled ? Theme.controlDisabledText
            : showingPlaceholder ? Theme.textMutedOverlay
            : rowZeroMuted ? Theme.textMutedOverlay
            : Theme.textPrimary
        readonly property color suffixColor: dangerSuffix && textSplit.emphasize && control.enabled
            ? Theme.dangerText : labelColor
        readonly property bool labelTruncated: currentLabel.visible && currentLabel.truncated

        anchors.fill: parent
        anchors.rightMargin: Theme.controlTextRightInset

        Accessible.role: Accessible.StaticText
        Accessible.name: resolvedPlain

        ComboItemLabel {
            id: currentLabel
            anchors.fill: parent
            visible: !control.textEditable
            partName: "current"
            plainText: currentContent.resolvedPlain
            split: currentContent.textSplit
            prefixBold: currentContent.prefixEmphasis
            textColor: currentContent.labelColor
            suffixColor: currentContent.suffixColor
            fontFamily: control.font.family
        }

        TextInput {
            id: editInput
            objectName: "editInput"
            visible: control.textEditable
            enabled: control.textEditable
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingSm
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.textPrimary
            font.family: control.font.family
            font.pixelSize: Theme.controlFontSize
            selectionColor: Theme.primary
            selectedTextColor: Theme.textOnPrimary
            selectByMouse: true
            maximumLength: control.maximumLength
            validator: control.inputValidator
            text: control.typedText
            onTextChanged: {
                if (text !== control.typedText)
                    control.typedText = text
            }
        }

        ToolTip.visible: !control.textEditable && control.hovered && !showingPlaceholder
            && labelTruncated && resolvedPlain !== ""
        ToolTip.text: resolvedPlain
        ToolTip.delay: 400
    }

    delegate: ItemDelegate {
        id: delegateItem
        objectName: "delegateItem_" + index

        required property var model
        required property int index

        readonly property var item: {
            delegateItem.model  // re-read when the row's data changes
            return control.modelItemAt(index)
        }
        readonly property bool comboItemEnabled: !(item && item.comboEnabled === false)
        readonly property string resolvedPlain: String(Theme.comboItemPlainText(item, control.textAt(index)))
        readonly property bool dangerSuffix: !!item && !!item.dangerSuffixAfter
        readonly property string splitDelimiter: dangerSuffix ? String(item.dangerSuffixAfter)
            : (item && item.emphasizePrefixBefore ? String(item.emphasizePrefixBefore) : "")
        readonly property var textSplit: Theme.splitPrefixBefore(resolvedPlain, splitDelimiter)
        readonly property bool prefixEmphasis: !dangerSuffix && !!item && !!item.emphasizePrefixBefore
            && textSplit.emphasize
        readonly property color labelColor: !enabled ? Theme.controlDisabledText
            : highlighted ? Theme.textOnPrimary
            : control.enabled ? (item && item.registeredCameraId === "" ? Theme.textMutedOverlay : Theme.textPrimary)
            : Theme.controlDisabledText
        readonly property color suffixColor: dangerSuffix && textSplit.emphasize && control.enabled
            ? Theme.dangerText : labelColor
        readonly property bool labelTruncated: delegateLabel.truncated

        width: ListView.view ? ListView.view.width : control.width
        height: control.rowHeight
        padding: 0
        enabled: control.enabled && comboItemEnabled
        hoverEnabled: enabled
        highlighted: enabled && control.highlightedIndex === index
        opacity: enabled ? 1.0 : 0.45

        Accessible.role: Accessible.StaticText
        Accessible.name: resolvedPlain

        ToolTip.visible: hovered && labelTruncated && resolvedPlain !== ""
        ToolTip.text: resolvedPlain
        ToolTip.delay: 400

        onClicked: {
            if (!delegateItem.enabled)
                return
            const activatedIndex = delegateItem.index
            const itemModel = delegateItem.item
            control.commitActivatedSelection(activatedIndex, itemModel)
        }

        HoverHandler {
            cursorShape: delegateItem.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        background: Rectangle {
            radius: Theme.radiusSm
            color: !delegateItem.enabled ? "transparent"
                 : delegateItem.highlighted ? Theme.primary
                 : delegateItem.hovered ? Theme.controlHover
                 : "transparent"
        }

        contentItem: Item {
            id: delegateContent
            objectName: "delegateContent"

            ComboItemLabel {
                id: delegateLabel
                anchors.fill: parent
                partName: "delegate"
                plainText: delegateItem.resolvedPlain
                split: delegateItem.textSplit
                prefixBold: delegateItem.prefixEmphasis
                textColor: delegateItem.labelColor
                suffixColor: delegateItem.suffixColor
                fontFamily: control.font.family
            }
        }
    }

    popup: Popup {
        id: popupItem
        objectName: "popupItem"

        y: control.height - 1
        width: control.width
        padding: Theme.spacingXs
        implicitHeight: Math.min(control.count, control.maxVisibleRows) * control.rowHeight
            + topPadding + bottomPadding
        modal: false
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside | Popup.CloseOnPressOutsideParent

        // Whatever closed it, the control gives up its focus; a click commit
        // takes it back right after.
        onClosed: control.focus = false

        background: Rectangle {
            radius: Theme.radiusMd
            color: Theme.surface
            border.width: 1
            border.color: Theme.borderFrosted
        }

        contentItem: ListView {
            id: listView
            objectName: "listView"
            clip: true
            implicitHeight: contentHeight
            // Rows exist only while the list shows.
            model: popupItem.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            highlightMoveDuration: 0
            rightMargin: Theme.scrollbarGutter
            boundsBehavior: Flickable.StopAtBounds
            // The pop-up holds the focus while open; its keys go to the base
            // control, which does all the key handling.
            focus: true
            Keys.forwardTo: [control]

            ScrollBar.vertical: ThemedScrollBar { }
        }
    }
}
