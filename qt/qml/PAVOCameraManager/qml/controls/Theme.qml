pragma Singleton
import QtQuick

// Design tokens of the whole interface. Every colour, pixel font size, radius,
// spacing and fixed metric of a screen comes from here, never from a literal.
// Colours with alpha are #AARRGGBB (alpha byte first).
QtObject {
    // Surfaces and borders
    readonly property color background: "#1f2327"
    readonly property color surface: "#272A2D"
    readonly property color surfaceRaised: "#363A3F"
    readonly property color surfaceSunken: "#1f2327"
    readonly property color border: "#30FFFFFF"
    readonly property color borderSubtle: "#30FFFFFF"
    readonly property color borderFrosted: "#30FFFFFF"
    readonly property color slotBorder: "#272A2D"

    // Actions and status
    readonly property color primary: "#00B280"
    readonly property color primaryHover: "#00C990"
    readonly property color success: "#00B280"
    readonly property color danger: "#E5484D"
    readonly property color dangerMuted: "#FF9592"
    readonly property color dangerText: "#FF6F6F"
    readonly property color warningText: "#FFD4D2"

    // Text
    readonly property color textPrimary: "#F0F6FC"
    readonly property color textSecondary: "#8B949E"
    readonly property color textOnPrimary: "#FFFFFF"
    readonly property color textMutedOverlay: "#B3FFFFFF"
    readonly property color disabled: "#6E7681"
    readonly property color controlDisabledText: "#515861"
    readonly property color controlDisabledBackground: surfaceSunken
    readonly property color controlDisabledBorder: "#383C42"

    // Overlays and chips. The scrim is 70 % black because 50 % was nearly
    // invisible over the dark chrome.
    readonly property color overlayScrim: "#B3000000"
    readonly property color overlayScrimHeavy: "#8000002F"
    readonly property color overlayVideo: "#3800002F"
    readonly property color chipBackground: "#3800002F"

    // Interaction and scroll bar
    readonly property color controlHover: "#363A3F"
    readonly property color controlPressed: "#272A2D"
    readonly property color scrollbarThumb: "#8B929A"
    readonly property color scrollbarThumbHover: "#A8B0B8"

    // Typography (pixel sizes), radii and spacing
    readonly property int fontSizeCaption: 14
    readonly property int fontSizeBody: 16
    readonly property int fontSizeLabel: 18
    readonly property int fontSizeTitle: 22
    readonly property int radiusSm: 4
    readonly property int radiusMd: 8
    readonly property int radiusLg: 12
    readonly property int radiusPill: 16
    readonly property int spacingXs: 4
    readonly property int spacingSm: 8
    readonly property int spacingMd: 16
    readonly property int spacingLg: 20

    // Tile chrome and digital zoom
    readonly property int tileBandTop: 36
    readonly property int tileBandBottom: 40
    readonly property int tileChipHeight: 36
    readonly property int tileFabSize: 40
    readonly property real cameraViewZoomMin: 1.0
    readonly property real cameraViewZoomMax: 2.0
    readonly property real cameraViewZoomStep: 0.25

    // Shared bottom control row: the side panel's and the tiles' bottom rows
    // stand on the same centre line, two 8 px insets above the common edge.
    readonly property int bottomControlInset: spacingSm
    readonly property int bottomControlRowHeight: tileBandBottom

    // Settings drawer section rhythm
    readonly property int settingsSectionTitleSize: fontSizeBody
    readonly property int settingsSectionDescSize: 14
    readonly property int settingsSectionDescLineHeight: 18
    readonly property int settingsSectionTitleToDesc: spacingXs
    readonly property int settingsSectionDescToControl: spacingSm

    // Compact inputs and close button
    readonly property int controlIconSize: 13
    readonly property int controlIconSourceSize: 26
    readonly property int controlIconEdgeInset: 12
    readonly property int controlTextRightInset: controlIconSize + controlIconEdgeInset + spacingSm
    readonly property int controlFontSize: fontSizeCaption
    readonly property int controlRowHeight: 34
    readonly property int closeIconButtonSize: 32
    readonly property int closeIconGlyphSize: 14

    // Dialog chrome: header band, footer band around a 36 px button row,
    // and the two fixed dialog widths.
    readonly property int dialogHeaderHeight: 52
    readonly property int dialogButtonHeight: 36
    readonly property int dialogFooterHeight: dialogButtonHeight + 2 * spacingMd
    readonly property int dialogButtonMinWidth: 88
    readonly property int dialogPrimaryButtonMinWidth: 96
    readonly property int dialogWidthNarrow: 360
    readonly property int dialogWidth: 420

    // Segmented control: track height and the inset and gap of its segments
    readonly property int segmentedControlHeight: 38
    readonly property int segmentGap: 3
    readonly property int segmentIconSize: 14

    // Tooltip of the application style
    readonly property int toolTipPaddingVertical: 6
    readonly property int toolTipPaddingHorizontal: 10
    readonly property int toolTipMargin: 8
    readonly property int toolTipOffset: 8

    // Badges, list card and empty-slot icon
    readonly property int connectionBadgeSize: 30
    readonly property int connectionBadgeIconSize: 14
    readonly property int listCardMinHeight: 56
    readonly property int emptySlotIconSize: 48

    // Layout metrics
    readonly property int topBarHeight: 56
    readonly property int scrollbarWidth: 6
    readonly property int scrollbarGutter: 10

    // The dot shows the real link only; a connecting camera gets a spinner
    // from its caller, never a third colour.
    function cameraStatusIndicatorColor(status) {
        return (status === "streaming" || status === "online") ? success : danger
    }

    function splitPrefixBefore(plainText, delimiter) {
        const text = (plainText === undefined || plainText === null) ? "" : String(plainText)
        if (text.length === 0 || delimiter === undefined || delimiter === null
                || String(delimiter).length === 0)
            return { prefix: text, suffix: "", emphasize: false }
        const idx = text.indexOf(String(delimiter))
        if (idx <= 0)
            return { prefix: text, suffix: "", emphasize: false }
        return { prefix: text.substring(0, idx), suffix: text.substring(idx), emphasize: true }
    }

    // An empty label or displayName is a deliberate blank and is kept; an
    // empty ssid or displayLabel only means "not known" and is passed over.
    function comboItemPlainText(modelData, fallbackText) {
        const fallback = fallbackText ? String(fallbackText) : ""
        if (!modelData)
            return fallback
        if (modelData.label !== undefined)
            return modelData.label
        if (modelData.ssid !== undefined && modelData.ssid !== "")
            return modelData.ssid
        if (modelData.displayLabel !== undefined && modelData.displayLabel !== "")
            return modelData.displayLabel
        if (modelData.displayName !== undefined)
            return modelData.displayName
        if (modelData.description !== undefined)
            return modelData.description
        return fallback
    }
}
