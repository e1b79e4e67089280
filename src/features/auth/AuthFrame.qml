import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// The sign-in pages' body: a centred column that scrolls, at most
// `maxWidth` wide.
Flickable {
    id: frame
    property real maxWidth: 380
    default property alias content: column.data

    clip: true
    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        width: Math.min(frame.maxWidth, frame.width - 32)
        x: (frame.width - width) / 2
        y: Math.max(24, (frame.height - implicitHeight) / 2)
        spacing: 2 * Theme.unit
    }
}
