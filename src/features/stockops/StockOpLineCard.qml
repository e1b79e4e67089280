import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Ui

// One product of the document: its quantity and unit cost. A figure the
// last save could not read is marked until it reads as a number.
Pane {
    id: card

    required property int index
    required property string name
    required property string qtyLabel
    required property string qtyText
    required property string costText
    required property bool qtyMarked
    required property bool costMarked

    signal quantityEdited(string text)
    signal costEdited(string text)
    signal removeClicked

    function takeFocus(cost) {
        (cost ? costField : qtyField).forceActiveFocus();
    }

    objectName: "stockOpLine_" + index
    padding: Theme.unit
    leftPadding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: card.qtyMarked || card.costMarked ? Theme.error : Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit / 2

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            TextLabel {
                objectName: "lineName"
                Layout.fillWidth: true
                text: card.name
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            LineRemoveButton {
                objectName: "lineRemove"
                onClicked: card.removeClicked()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit

            FormField {
                id: qtyField
                objectName: "lineQty"
                Layout.fillWidth: true
                label: card.qtyLabel
                text: card.qtyText
                errorText: card.qtyMarked ? "Raqam kiriting" : ""
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onEdited: text => card.quantityEdited(text)
                // The whole figure is selected so typing replaces it.
                onActiveFocusChanged: if (activeFocus) Qt.callLater(qtyField.selectAll)
            }
            FormField {
                id: costField
                objectName: "lineCost"
                Layout.fillWidth: true
                label: "Tannarx (so'm)"
                text: card.costText
                errorText: card.costMarked ? "Raqam kiriting" : ""
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onEdited: text => card.costEdited(text)
            }
        }
    }
}
