pragma Singleton
import QtQuick
import Dorvexa.Ui

// The one look of the app and the only file that holds colour values: colour
// roles for light and dark, the type scale, the 8 px grid, radii and the
// icon font. Screens use these roles, never literals.
QtObject {
    // The window sets this from the Material theme it shows.
    property bool dark: false

    // Colour roles. `textOn*` roles are for text and icons on the role they name.
    readonly property color primary: "#039BE5"
    readonly property color textOnPrimary: "#FFFFFF"
    // Deeper and lighter shades of the brand colour, for headers.
    readonly property color primaryStrong: "#0277BD"
    readonly property color primarySoft: "#4FC3F7"
    // The Material 3 container tone of the brand colour: selected rows,
    // totals rows.
    readonly property color primaryContainer: dark ? "#004B72" : "#CBE6FF"
    // The app bar while rows are selected: dark blue in both themes.
    readonly property color selectionBar: "#01579B"
    readonly property color background: dark ? "#303030" : "#FAFAFA"
    // Cards, sheets, dialogs and bars.
    readonly property color surface: dark ? "#424242" : "#FFFFFF"
    // A quieter surface: the navigation bar, filled boxes.
    readonly property color surfaceVariant: dark ? "#1E2429" : "#EEF3F7"
    // The app bar of pages.
    readonly property color barSurface: dark ? "#1E2429" : "#FFFFFF"
    readonly property color textOnSurface: dark ? "#FFFFFF" : "#1C1B1F"
    readonly property color muted: dark ? "#B3FFFFFF" : "#89000000"
    readonly property color disabled: dark ? "#4DFFFFFF" : "#61000000"
    readonly property color outline: dark ? "#66FFFFFF" : "#61000000"
    readonly property color divider: dark ? "#1EFFFFFF" : "#1E000000"
    // Status roles. `error` is also the danger role: destructive buttons,
    // amounts below zero, stock running out.
    readonly property color success: dark ? "#81C784" : "#2E7D32"
    readonly property color textOnSuccess: dark ? "#0B2E0D" : "#FFFFFF"
    readonly property color error: dark ? "#EF9A9A" : "#D32F2F"
    readonly property color textOnError: dark ? "#601410" : "#FFFFFF"
    readonly property color warning: dark ? "#FFB74D" : "#EF6C00"
    readonly property color textOnWarning: dark ? "#3E2000" : "#FFFFFF"
    readonly property color info: dark ? "#64B5F6" : "#1565C0"
    readonly property color textOnInfo: dark ? "#0A2540" : "#FFFFFF"
    // The snack bar and other surfaces drawn against the theme.
    readonly property color inverseSurface: dark ? "#E0E0E0" : "#323232"
    readonly property color textOnInverse: dark ? "#1C1B1F" : "#FFFFFF"
    // Where a picture is missing.
    readonly property color placeholderSurface: dark ? "#505050" : "#EEEEEE"
    readonly property color placeholderIcon: "#9E9E9E"
    readonly property color scrim: "#52000000"
    // Accents of entry cards and menu icons, the same in both looks.
    readonly property color accentBlue: "#2196F3"
    readonly property color accentDeepPurple: "#673AB7"
    readonly property color accentTeal: "#009688"
    readonly property color accentGreen: "#4CAF50"
    readonly property color accentRed: "#FF5252"
    readonly property color accentBlueGrey: "#607D8B"
    // Figure cards with white text, deep enough for it in both looks; gain
    // and loss colour a profit and its bars.
    readonly property color figureBlue: "#1E88E5"
    readonly property color figureOrange: "#EF6C00"
    readonly property color figurePurple: "#7B1FA2"
    readonly property color gain: "#2E7D32"
    readonly property color loss: "#C62828"
    // Net figures and sale numbers.
    readonly property color indigo: dark ? "#9FA8DA" : "#3949AB"
    // What dim layers are tinted with.
    readonly property color shade: "#000000"
    // The window behind transparent pages when the logo look is chosen.
    readonly property color logoBackground: "#ECEFF3"
    // A log shown as a terminal: dark in both looks, light green text.
    readonly property color consoleSurface: "#1E1E1E"
    readonly property color consoleText: "#A5D6A7"
    // The indicators tab: white on a blue gradient in both looks, changes in
    // light green (up or none) and light red (down).
    readonly property color heroTop: "#29B6F6"
    readonly property color heroBottom: "#1E88E5"
    readonly property color textOnHero: "#FFFFFF"
    readonly property color heroUp: "#B9F6CA"
    readonly property color heroDown: "#FFCDD2"
    // White at `alpha` (0..1) over the gradient: rules, links, captions.
    function heroTint(alpha) {
        return Qt.rgba(1, 1, 1, alpha);
    }

    // `color` at `alpha` (0..1): selection pills, badges, hover washes.
    function tint(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, alpha);
    }
    // A filled button's fill while hovered or pressed.
    function hoverShade(color) {
        return Qt.darker(color, 1.1);
    }
    function pressedShade(color) {
        return Qt.darker(color, 1.2);
    }

    // Type scale, in pixels.
    // Badges on pictures.
    readonly property int tinySize: 10
    readonly property int captionSize: 12
    readonly property int smallSize: 13
    readonly property int bodySize: 14
    // The name line of product and label rows.
    readonly property int rowTitleSize: 15
    readonly property int subtitleSize: 16
    // Headings of sections inside a list.
    readonly property int headingSize: 18
    readonly property int titleSize: 20
    readonly property int headlineSize: 24
    // The chosen day or range atop a date picker.
    readonly property int pickerHeadlineSize: 22
    readonly property int displaySize: 28

    // The grid: every gap and padding is a multiple of `unit`.
    readonly property int unit: 8
    readonly property int gap: unit
    // Between the lines of one item: a name and the details under it.
    readonly property int lineGap: 2
    // A border's width, and the inset that keeps content inside it.
    readonly property int hairline: 1
    readonly property int pagePadding: 2 * unit
    // The side inset of a sheet's search row.
    readonly property int sheetInset: 12
    readonly property int radiusSmall: 4
    readonly property int radius: 8
    readonly property int radiusLarge: 16
    readonly property int chipHeight: 4 * unit
    readonly property int fieldHeight: 6 * unit
    // How long the pointer rests on a button before its tooltip shows.
    readonly property int tooltipDelay: 600

    readonly property string iconFamily: IconFont.family
    readonly property string outlinedIconFamily: IconFont.outlinedFamily
    // The system's fixed-width face, for logs.
    readonly property string monoFamily: Qt.platform.os === "windows" ? "Consolas" : "monospace"
}
