import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Core
import Dorvexa.StockOps
import Dorvexa.Ui

// A stock-in or write-off: the warehouse, a reason, the products with their
// quantity and cost, and the save. Leaving with lines asks first.
Page {
    id: page

    // "RECEIPT" or "WRITEOFF".
    property alias kind: state_.kind
    readonly property alias screenState: state_

    // The navigator's pop guard (back button and Escape).
    function popGuard() {
        return state_.tryLeave();
    }

    // A line just added, or holding a mistyped figure: its field takes the
    // focus and the list scrolls so all of the card shows.
    function focusLine(row, cost) {
        const card = lineRepeater.itemAt(row);
        if (!card)
            return;
        card.takeFocus(cost);
        lineReveal.show(card);
    }

    LineReveal {
        id: lineReveal
        flick: scroll.contentItem
        content: linesColumn
    }

    StockOpScreenState {
        id: state_
        onFocusLine: (row, cost) => Qt.callLater(page.focusLine, row, cost)
    }

    header: AppBar {
        title: state_.title
        backVisible: true
        AppBarAction {
            objectName: "historyButton"
            label: "Tarix"
            iconName: "history"
            onClicked: state_.openHistory()
        }
    }

    StateView {
        objectName: "stockOpState"
        anchors.centerIn: parent
        loading: state_.loading
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading
        spacing: 0

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                id: linesColumn
                x: Theme.pagePadding
                width: scroll.availableWidth - 2 * Theme.pagePadding
                spacing: 1.5 * Theme.unit

                Item {
                    Layout.preferredHeight: Theme.unit / 2
                }

                WarehouseCard {
                    Layout.fillWidth: true
                    warehouses: state_.warehouses
                    warehouseIndex: state_.warehouseIndex
                    error: state_.warehouseError
                    onChosen: id => state_.chooseWarehouse(id)
                    onRetry: state_.retryWarehouses()
                }

                FormField {
                    objectName: "commentField"
                    label: "Izoh (sabab)"
                    text: state_.comment
                    onEdited: text => state_.comment = text
                }

                RowLayout {
                    Layout.topMargin: Theme.unit
                    Layout.fillWidth: true
                    spacing: Theme.unit

                    TextLabel {
                        Layout.fillWidth: true
                        text: "Mahsulotlar"
                        font.pixelSize: Theme.subtitleSize
                        font.bold: true
                    }
                    AppBarAction {
                        objectName: "scanButton"
                        label: "Skaner"
                        iconName: "qr_code_scanner"
                        onClicked: state_.scan()
                    }
                    IconLabelButton {
                        objectName: "addButton"
                        text: "Qo'shish"
                        iconName: "add"
                        flat: true
                        onClicked: state_.addProduct()
                    }
                }

                TextLabel {
                    objectName: "noLines"
                    Layout.fillWidth: true
                    visible: lineRepeater.count === 0
                    topPadding: 2 * Theme.unit
                    bottomPadding: 2 * Theme.unit
                    horizontalAlignment: Text.AlignHCenter
                    text: "Mahsulot qo'shilmagan"
                    color: Theme.muted
                }

                Repeater {
                    id: lineRepeater
                    model: state_.lines
                    delegate: StockOpLineCard {
                        Layout.fillWidth: true
                        onQuantityEdited: text => state_.setQuantity(index, text)
                        onCostEdited: text => state_.setCost(index, text)
                        onRemoveClicked: state_.removeLine(index)
                    }
                }

                Item {
                    Layout.preferredHeight: Theme.unit
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        DocumentTotalBar {
            objectName: "stockOpBottomBar"
            caption: "Umumiy tannarx"
            totalName: "totalText"
            totalSize: Theme.titleSize
            totalText: state_.totalText
            saveText: state_.saveText
            saveIcon: state_.saveIcon
            saveEnabled: !state_.saving
            busy: state_.saving
            onSaveClicked: state_.save()
        }
    }
}
