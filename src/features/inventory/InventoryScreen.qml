import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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

    function focusLine(row) {
        const card = lineRepeater.itemAt(row);
        if (!card)
            return;
        scrollIntoView(card);
        card.takeFocus();
    }

    function scrollIntoView(item) {
        const r = item.mapToItem(scroll.contentItem, 0, 0);
        const flick = scroll.contentItem;
        if (r.y < flick.contentY)
            flick.contentY = r.y;
        else if (r.y + item.height > flick.contentY + flick.height)
            flick.contentY = Math.max(0, r.y + item.height - flick.height);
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
                x: Theme.pagePadding
                width: scroll.availableWidth - 2 * Theme.pagePadding
                spacing: 1.5 * Theme.unit

                Item {
                    Layout.preferredHeight: Theme.unit / 2
                }

                Pane {
                    Layout.fillWidth: true
                    padding: Theme.unit
                    topPadding: 2 * Theme.unit
                    background: Rectangle {
                        radius: Theme.radius
                        color: Theme.surface
                        border.color: Theme.divider
                    }

                    ComboBox {
                        id: warehouseBox
                        objectName: "warehouseBox"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        flat: true
                        model: state_.warehouses
                        textRole: "name"
                        valueRole: "id"
                        currentIndex: state_.warehouseIndex
                        displayText: currentIndex < 0 ? "" : currentText
                        Accessible.name: "Ombor"
                        onActivated: index => state_.chooseWarehouse(currentValue)
                        delegate: ItemDelegate {
                            required property int index
                            required property var model
                            width: warehouseBox.width
                            highlighted: warehouseBox.highlightedIndex === index
                            contentItem: TextLabel {
                                text: model.name
                                elide: Text.ElideRight
                            }
                        }
                        TextLabel {
                            anchors.left: parent.left
                            anchors.leftMargin: Theme.unit
                            anchors.bottom: parent.top
                            text: "Ombor"
                            font.pixelSize: Theme.captionSize
                            color: Theme.muted
                        }
                    }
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

                InventoryAddBlock {
                    id: addBlock
                    Layout.fillWidth: true
                    screenState: state_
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
