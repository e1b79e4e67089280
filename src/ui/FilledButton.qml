import QtQuick
import QtQuick.Controls.Material

// The raised button of every screen and dialog: filled with the primary
// colour, or the error colour when `danger`; `fill` and `textOnFill` take
// another role (success for income...).
IconLabelButton {
    property bool danger: false

    highlighted: true
    fill: danger ? Theme.error : Theme.primary
    textOnFill: danger ? Theme.textOnError : Theme.textOnPrimary
}
