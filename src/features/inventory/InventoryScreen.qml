import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Core
import Dorvexa.Inventory
import Dorvexa.Ui

// One inventory count: the warehouse, a comment, the counted products and
// the save. Leaving with counted lines asks first.
Page {
    id: page

    readonly property alias screenState: state_

    // The navigator's pop guard (back button and Escape).
    function popGuard() {
        return state_.tryLeave();
    }

    objectName: "inventoryScreen"

    InventoryScreenState {
        id: state_
        onFocusLine: row => Qt.callLater(page.focusLine, row)
    }

    // A line just added, or refused: its count takes the focus and the list
    // scrolls so all of the card shows.
    function focusLine(row) {
        const card = lineRepeater.itemAt(row);
        if (!card)
            return;
        card.takeFocus();
        lineReveal.show(card);
    }

    LineReveal {
        id: lineReveal
        flick: scroll.contentItem
        content: linesColumn
    }

    // New hits show under the search field, at the end of the page: keep
    // them in view as they come.
    Connections {
        target: scroll.contentItem
        function onContentHeightChanged() {
            const flick = scroll.contentItem;
            if (state_.hits.count > 0 && flick.contentHeight > flick.height)
                flick.contentY = flick.contentHeight - flick.height;
        }
    }

    header: AppBar {
        title: "Inventarizatsiya"
        backVisible: true
        AppBarAction {
            objectName: "historyButton"
            label: "Tarix"
            iconName: "history"
            onClicked: state_.openHistory()
        }
    }

    // Only the warehouses are read first; without them the point's own one serves.
    StateView {
        objectName: "inventoryState"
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
                    label: "Izoh"
                    text: state_.comment
                    onEdited: text => state_.comment = text
                }

                TextLabel {
                    Layout.topMargin: Theme.unit
                    text: "Sanab chiqilgan mahsulotlar"
                    font.pixelSize: Theme.subtitleSize
                    font.bold: true
                }

                Repeater {
                    id: lineRepeater
                    model: state_.lines
                    delegate: InventoryLineCard {
                        Layout.fillWidth: true
                        onCountEdited: text => state_.setCount(index, text)
                        onRemoveClicked: state_.removeLine(index)
                        onRetryStock: state_.retryStock()
                    }
                }

                DocumentSearchRow {
                    Layout.fillWidth: true
                    namePrefix: "inventory"
                    scannable: true
                    hitsHeight: 35 * Theme.unit
                    text: state_.search
                    hits: state_.hits
                    createText: state_.createText
                    onEdited: text => state_.search = text
                    onHitClicked: index => state_.addHit(index)
                    onCreateClicked: state_.createProduct()
                    onScanClicked: state_.scan()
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

        Pane {
            objectName: "inventoryBottomBar"
            Layout.fillWidth: true
            padding: Theme.unit
            leftPadding: Theme.pagePadding
            rightPadding: Theme.pagePadding
            Material.background: Theme.barSurface

            RowLayout {
                anchors.fill: parent
                spacing: 2 * Theme.unit

                Label {
                    objectName: "inventorySummary"
                    Layout.fillWidth: true
                    text: state_.summary
                    elide: Text.ElideRight
                }
                FilledButton {
                    objectName: "saveButton"
                    text: "Saqlash"
                    iconName: "save"
                    busy: state_.saving
                    onClicked: state_.save()
                }
            }
        }
    }
}
