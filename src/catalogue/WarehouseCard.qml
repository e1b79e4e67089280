import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A card holding the document's warehouse drop-down ("Ombor"), or, when
// the warehouses could not be read, that `error` with "Qayta urinish".
Pane {
    id: card

    property var warehouses
    property int warehouseIndex: -1
    property string error

    signal chosen(string id)
    signal retry

    padding: Theme.unit
    topPadding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        DocumentChoiceField {
            objectName: "warehouseBox"
            Layout.topMargin: 0
            visible: card.error === ""
            label: "Ombor"
            model: card.warehouses
            currentIndex: card.warehouseIndex
            onChosen: id => card.chosen(id)
        }
        StateView {
            objectName: "warehouseFailed"
            Layout.fillWidth: true
            error: card.error
            onRetry: card.retry()
        }
    }
}
