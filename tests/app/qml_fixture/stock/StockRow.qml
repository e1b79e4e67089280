import QtQuick
import Dorvexa.Ui

// Passes: Theme's roles; a list literal [a; b] does not shift the lines.
Column {
    property var cells: ["a;b", "c"]
    spacing: Theme.gap
    Text { text: "x"; font.pixelSize: Theme.bodySize }
    Text {
        text: "y"
        font.pixelSize: 13
    }
}
