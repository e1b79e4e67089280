import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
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

    function focusLine(row, cost) {
        const card = lineRepeater.itemAt(row);
        if (!card)
            return;
        const r = card.mapToItem(scroll.contentItem, 0, 0);
        const flick = scroll.contentItem;
        if (r.y < flick.contentY)
            flick.contentY = r.y;
        else if (r.y + card.height > flick.contentY + flick.height)
            flick.contentY = Math.max(0, r.y + card.height - flick.height);
        card.takeFocus(cost);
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

        Pane {
            objectName: "stockOpBottomBar"
            Layout.fillWidth: true
            padding: Theme.unit
            leftPadding: Theme.pagePadding
            rightPadding: Theme.pagePadding
            Material.background: Theme.barSurface

            RowLayout {
                anchors.fill: parent
                spacing: 2 * Theme.unit

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    TextLabel {
                        text: "Umumiy tannarx"
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                    TextLabel {
                        objectName: "totalText"
                        Layout.fillWidth: true
                        text: state_.totalText
                        font.pixelSize: Theme.titleSize
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
                FilledButton {
                    objectName: "saveButton"
                    text: state_.saveText
                    iconName: state_.saveIcon
                    enabled: !state_.saving
                    busy: state_.saving
                    onClicked: state_.save()
                }
            }
        }
    }
}
