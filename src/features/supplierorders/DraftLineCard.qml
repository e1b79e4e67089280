import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Core
import Dorvexa.Ui

// One proposed product: its stock against the minimum, the quantity and
// price to order, and the line's amount.
Pane {
    id: card

    required property int index
    required property string name
    required property string stockText
    required property string qtyText
    required property string priceText
    required property string totalText

    signal quantityEdited(string text)
    signal priceEdited(string text)
    signal removeClicked

    objectName: "draftLine_" + index
    padding: Theme.unit
    leftPadding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit / 2

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                TextLabel {
                    Layout.fillWidth: true
                    text: card.name
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                TextLabel {
                    objectName: "lineStock"
                    Layout.fillWidth: true
                    text: card.stockText
                    font.pixelSize: Theme.captionSize
                    color: Theme.muted
                }
            }
            LineRemoveButton {
                objectName: "lineRemove"
                onClicked: card.removeClicked()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 1.25 * Theme.unit
            FormField {
                objectName: "lineQty"
                Layout.fillWidth: false
                Layout.preferredWidth: 10 * Theme.unit
                label: "Soni"
                text: card.qtyText
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator {
                    regularExpression: new RegExp(DocNumbers.filter)
                }
                onEdited: text => card.quantityEdited(text)
            }
            FormField {
                objectName: "linePrice"
                Layout.fillWidth: false
                Layout.preferredWidth: 15 * Theme.unit
                label: "Narx"
                text: card.priceText
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator {
                    regularExpression: new RegExp(DocNumbers.filter)
                }
                onEdited: text => card.priceEdited(text)
            }
            Item {
                Layout.fillWidth: true
            }
            ColumnLayout {
                Layout.rightMargin: Theme.unit
                spacing: 0
                TextLabel {
                    Layout.alignment: Qt.AlignRight
                    text: "Jami"
                    font.pixelSize: Theme.captionSize
                    color: Theme.muted
                }
                TextLabel {
                    objectName: "lineTotal"
                    Layout.alignment: Qt.AlignRight
                    text: card.totalText
                    font.bold: true
                }
            }
        }
    }
}
