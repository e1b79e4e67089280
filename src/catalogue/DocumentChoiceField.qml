import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A labelled drop-down of a document's header over id/name entries (a
// warehouse, a legal entity, a user, a currency); `chosen` gives the id.
ComboBox {
    id: box

    property string label

    signal chosen(string id)

    Layout.fillWidth: true
    Layout.topMargin: 2 * Theme.unit
    flat: true
    textRole: "name"
    valueRole: "id"
    displayText: currentIndex < 0 ? "" : currentText
    Accessible.name: label
    onActivated: index => box.chosen(currentValue)
    delegate: Component {
        ItemDelegate {
            required property int index
            required property var model
            width: box.width
            highlighted: box.highlightedIndex === index
            contentItem: TextLabel {
                text: model.name
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    TextLabel {
        anchors.left: parent.left
        anchors.leftMargin: Theme.unit
        anchors.bottom: parent.top
        text: box.label
        font.pixelSize: Theme.captionSize
        color: Theme.muted
    }
}
