import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// A full-width link: the text at the left, a chevron at the right.
ItemDelegate {
    id: link

    property string label

    implicitHeight: 6 * Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: Theme.unit
    Accessible.name: label

    background: Rectangle {
        radius: Theme.radius
        color: link.down ? Theme.heroTint(0.28) : link.hovered ? Theme.heroTint(0.23) : Theme.heroTint(0.18)
        border.width: link.visualFocus ? 2 : 0
        border.color: Theme.textOnHero
    }
    contentItem: RowLayout {
        spacing: Theme.unit
        Label {
            Layout.fillWidth: true
            text: link.label
            elide: Text.ElideRight
            color: Theme.textOnHero
            font.pixelSize: Theme.bodySize
            font.weight: Font.Medium
        }
        Icon {
            name: "chevron_right"
            color: Theme.textOnHero
        }
    }
}
