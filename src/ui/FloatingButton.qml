import QtQuick
import QtQuick.Controls.Material

// The floating action button at the foot of a page: an icon and a label on
// the primary colour, taller and rounder than a FilledButton. With no label
// it is a circle of `diameter` (`diameter` 0: the label's size).
FilledButton {
    property real diameter: 0

    implicitHeight: diameter > 0 ? diameter : 7 * Theme.unit
    implicitWidth: diameter > 0 ? diameter : implicitContentWidth + leftPadding + rightPadding
    topInset: 0
    bottomInset: 0
    leftPadding: diameter > 0 ? 0 : 2 * Theme.unit
    rightPadding: diameter > 0 ? 0 : 2.5 * Theme.unit
    radius: diameter > 0 ? diameter / 2 : Theme.radiusLarge
    iconSize: 24
}
