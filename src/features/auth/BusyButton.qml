import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// The full-width filled button of the sign-in forms: while busy its label
// gives way to a small spinner and it cannot be pressed.
FilledButton {
    property string label

    Layout.fillWidth: true
    text: busy ? "" : label
    Accessible.name: label
    radius: (height - topInset - bottomInset) / 2
    iconSize: 24
}
