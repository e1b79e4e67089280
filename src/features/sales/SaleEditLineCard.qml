import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Sales
import Dorvexa.Ui

// One line of the sale editor: picture, name and a bin; the quantity and
// price as typed, and what they come to.
Card {
    id: card

    required property int index
    required property string name
    required property string imageUrl
    required property string qtyText
    required property string priceText
    required property double total
    required property SaleEditScreenState editor

    objectName: "lineCard" + index
    padding: 1.5 * Theme.unit

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        RowLayout {
            Layout.fillWidth: true
            spacing: 1.5 * Theme.unit

            SaleItemThumb {
                imageUrl: card.imageUrl !== "" ? card.imageUrl : null
                size: 40
            }
            TextLabel {
                objectName: "lineName"
                Layout.fillWidth: true
                text: card.name
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            AppBarAction {
                objectName: "removeLine" + card.index
                label: "O'chirish"
                iconName: "delete"
                iconSize: 20
                iconColor: Theme.error
                onClicked: card.editor.removeLine(card.index)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 1.25 * Theme.unit

            SaleEditNumberField {
                objectName: "qtyField" + card.index
                Layout.preferredWidth: 9 * Theme.unit
                label: "Soni"
                text: card.qtyText
                centred: true
                onEdited: value => card.editor.setQuantityText(card.index, value)
            }
            SaleEditNumberField {
                objectName: "priceField" + card.index
                Layout.preferredWidth: 14 * Theme.unit
                label: "Narx"
                text: card.priceText
                onEdited: value => card.editor.setPriceText(card.index, value)
            }
            Item {
                Layout.fillWidth: true
            }
            TextLabel {
                objectName: "lineTotal"
                Layout.alignment: Qt.AlignBottom
                Layout.bottomMargin: Theme.unit
                text: Fmt.moneySpaced(card.total) + " so'm"
                font.weight: Font.Bold
            }
        }
    }
}
