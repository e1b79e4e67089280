import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// One line read from the invoice: its product (light orange while none is
// matched; a tap matches one), the quantity and cost price, and its total.
Pane {
    id: card

    required property int index
    required property string title
    required property string note
    required property bool matched
    required property string qtyLabel
    required property string qtyText
    required property string priceText
    required property string totalText

    signal qtyEdited(string text)
    signal priceEdited(string text)
    signal removeClicked
    signal resolveClicked

    objectName: "scanLine_" + index
    padding: Theme.unit
    leftPadding: 1.5 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: card.matched ? Theme.surface : Theme.tint(Theme.warning, 0.12)
        border.color: card.matched ? Theme.divider : Theme.warning
    }

    component NumberField: FormField {
        validator: RegularExpressionValidator {
            regularExpression: new RegExp(DocNumbers.filter)
        }
        inputMethodHints: Qt.ImhFormattedNumbersOnly
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            ItemDelegate {
                objectName: "resolveArea"
                Layout.fillWidth: true
                padding: Theme.unit / 2
                Accessible.name: card.title
                onClicked: card.resolveClicked()
                contentItem: ColumnLayout {
                    spacing: Theme.lineGap
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.unit / 2
                        TextLabel {
                            objectName: "lineTitle"
                            Layout.fillWidth: true
                            text: card.title
                            font.weight: Font.Medium
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        Icon {
                            name: card.matched ? "swap_horiz" : "edit"
                            size: 16
                            color: Theme.muted
                        }
                    }
                    TextLabel {
                        objectName: "lineNote"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: card.note
                        font.pixelSize: Theme.captionSize
                        color: card.matched ? Theme.muted : Theme.warning
                        elide: Text.ElideRight
                    }
                }
            }
            AppBarAction {
                objectName: "removeLine"
                label: "O'chirish"
                iconName: "delete"
                iconColor: Theme.error
                onClicked: card.removeClicked()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit
            NumberField {
                objectName: "qtyField"
                Layout.fillWidth: false
                Layout.preferredWidth: 9 * Theme.unit
                label: card.qtyLabel
                text: card.qtyText
                onEdited: text => card.qtyEdited(text)
            }
            NumberField {
                objectName: "priceField"
                Layout.fillWidth: false
                Layout.preferredWidth: 15 * Theme.unit
                label: "Tan narx"
                text: card.priceText
                onEdited: text => card.priceEdited(text)
            }
            Item {
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: Theme.lineGap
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
