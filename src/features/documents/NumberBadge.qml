import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// A document's or a sale's number in a light-blue circle.
Rectangle {
    property alias text: label.text

    implicitWidth: 5 * Theme.unit
    implicitHeight: 5 * Theme.unit
    radius: width / 2
    color: Theme.tint(Theme.primary, 0.18)

    TextLabel {
        id: label
        anchors.centerIn: parent
        width: parent.width - Theme.unit / 2
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Theme.captionSize
        color: Theme.primary
        elide: Text.ElideRight
    }
}
