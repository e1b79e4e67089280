import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Receiving
import Dorvexa.Ui

// The header of a receiving read from an invoice: the supplier (or the
// name the invoice printed), number, date and time, warehouse, currency,
// the invoice's own total and a comment.
Pane {
    id: card

    required property ScanReceivingScreenState screenState

    objectName: "scanHeader"
    padding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    // A labelled drop-down over a list of id/name entries.
    component Choice: ComboBox {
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

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        ItemDelegate {
            objectName: "supplierTile"
            Layout.fillWidth: true
            padding: Theme.unit
            Accessible.name: card.screenState.supplierTitle
            onClicked: card.screenState.pickSupplier()
            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                Icon {
                    name: "local_shipping"
                    size: 24
                    color: Theme.primary
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.lineGap
                    TextLabel {
                        objectName: "supplierTitle"
                        Layout.fillWidth: true
                        text: card.screenState.supplierTitle
                        color: card.screenState.hasSupplier ? Theme.textOnSurface : Theme.muted
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        objectName: "printedName"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: card.screenState.printedText
                        color: Theme.warning
                        font.pixelSize: Theme.captionSize
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        objectName: "supplierBalance"
                        visible: text !== ""
                        text: card.screenState.balanceText
                        color: card.screenState.balance > 0 ? Theme.success : Theme.error
                        font.weight: Font.DemiBold
                        font.pixelSize: Theme.captionSize
                    }
                }
                Icon {
                    name: "chevron_right"
                    size: 24
                    color: Theme.muted
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit
            FormField {
                objectName: "numberField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Raqam"
                validator: null
                inputMethodHints: Qt.ImhDigitsOnly
                text: card.screenState.number
                errorText: card.screenState.numberNote
                onEdited: text => card.screenState.setNumber(text)
            }
            FormField {
                objectName: "dateField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Sana / vaqt"
                iconName: "event"
                readOnly: true
                text: card.screenState.dateText
                TapHandler {
                    onTapped: card.screenState.pickDateTime()
                }
                Keys.onSpacePressed: card.screenState.pickDateTime()
            }
        }

        // A list that could not be read shows why, with "Qayta urinish", in
        // place of its drop-down.
        Choice {
            objectName: "warehouseBox"
            visible: card.screenState.warehouseError === ""
            label: "Ombor"
            model: card.screenState.warehouses
            currentIndex: card.screenState.warehouseIndex
            onChosen: id => card.screenState.chooseWarehouse(id)
        }
        StateView {
            objectName: "warehouseFailed"
            Layout.fillWidth: true
            error: card.screenState.warehouseError
            onRetry: card.screenState.retryLists()
        }
        Choice {
            objectName: "currencyBox"
            visible: count > 1
            label: "Valyuta"
            model: card.screenState.currencies
            currentIndex: card.screenState.currencyIndex
            onChosen: id => card.screenState.chooseCurrency(id)
        }
        StateView {
            objectName: "currencyFailed"
            Layout.fillWidth: true
            error: card.screenState.currencyError
            onRetry: card.screenState.retryLists()
        }

        RowLayout {
            objectName: "invoiceTotal"
            Layout.fillWidth: true
            Layout.topMargin: Theme.unit
            visible: card.screenState.invoiceTotalText !== ""
            spacing: Theme.unit
            Icon {
                name: "receipt"
                size: 16
                color: Theme.muted
            }
            TextLabel {
                Layout.fillWidth: true
                text: card.screenState.invoiceTotalText
                font.pixelSize: Theme.captionSize
                color: Theme.muted
            }
        }

        FormField {
            objectName: "commentField"
            Layout.topMargin: Theme.unit
            label: "Izoh"
            placeholderText: "Ixtiyoriy izoh..."
            iconName: "notes"
            kind: "multiline"
            text: card.screenState.comment
            onEdited: text => card.screenState.setComment(text)
        }
    }
}
