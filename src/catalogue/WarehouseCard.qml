import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A card holding the document's warehouse drop-down ("Ombor").
Pane {
    id: card

    property var warehouses
    property int warehouseIndex: -1

    signal chosen(string id)

    padding: Theme.unit
    topPadding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    DocumentChoiceField {
        objectName: "warehouseBox"
        anchors.left: parent.left
        anchors.right: parent.right
        Layout.topMargin: 0
        label: "Ombor"
        model: card.warehouses
        currentIndex: card.warehouseIndex
        onChosen: id => card.chosen(id)
    }
}
