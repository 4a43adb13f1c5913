import QtQuick
import QtQuick.Controls
import PAVOCameraManager

// Shown instead of starting a recording that would have to encode video on
// a PC without a usable H.264 encoder. It keeps no data and does nothing
// but close: the page has already dropped the request. The support address
// is part of the text in every catalogue.
ThemedDialog {
    id: encoderUnavailableDialog
    objectName: "encoderUnavailableDialog"

    readonly property real encHeaderHeight: headerHeight
    readonly property real encBodyHeight: encBodyLabel.height + 2 * Theme.spacingMd
    readonly property real encFooterHeight: footerHeight

    width: Theme.dialogWidth
    heading: qsTranslate("Main", "녹화를 시작할 수 없습니다")
    bodyHeight: encBodyHeight
    plainFooterRow: true
    closeButtonName: "encCloseButton"
    footerRowName: "encFooterRow"

    footerButtons: [
        DialogButton {
            objectName: "encOkButton"
            kind: "primary"
            text: qsTranslate("Main", "확인")
            onClicked: encoderUnavailableDialog.close()
        }
    ]

    Label {
        id: encBodyLabel
        objectName: "encBodyLabel"
        anchors.centerIn: parent
        width: encoderUnavailableDialog.width - 2 * Theme.spacingLg
        // The text's own height under a fixed line height is a pixel more
        // than its lines; the block is exactly its lines.
        height: lineCount * Theme.settingsSectionDescLineHeight
        text: qsTranslate("Main", "이 PC에서 사용할 수 있는 H.264 영상 인코더를 찾지 못했습니다. 녹화에는 인코더가 반드시 필요합니다.\n\n다음을 확인해 주세요.\n· 그래픽 드라이버를 최신 버전으로 업데이트\n· 문제가 계속되면 진단 로그와 함께 support@example.com 로 문의\n\n이 상태는 정상적인 설치에서는 발생하지 않습니다.")
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: Theme.fontSizeBody
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
        // Every line, the empty ones too, is exactly this tall.
        lineHeightMode: Text.FixedHeight
        lineHeight: Theme.settingsSectionDescLineHeight
    }
}
