import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Receiving
import Dorvexa.Ui

// A receiving from a supplier: the product search on top, the header and
// the lines below it, the grand total and the save at the bottom. Leaving
// with unsaved changes asks first.
Page {
    id: page

    // The stored receiving as the back office gave it; empty for a new one.
    property var initial: ({})
    readonly property alias screenState: state_

    // The navigator's pop guard (back button and Escape).
    function popGuard() {
        return state_.tryLeave();
    }

    function focusLine(row) {
        const card = lineRepeater.itemAt(row);
        if (card)
            card.takeFocus();
    }

    objectName: "receivingScreen"

    ReceivingScreenState {
        id: state_
        initial: page.initial
        onFocusLine: row => Qt.callLater(page.focusLine, row)
        onFocusSearch: Qt.callLater(searchRow.takeFocus)
    }

    header: AppBar {
        title: state_.isNew ? "Yangi kirim" : "Kirimni tahrirlash"
        backVisible: true

        AppBarAction {
            objectName: "labelsButton"
            label: "Yorliq chop etish"
            iconName: "qr_code_2"
            onClicked: state_.openLabels()
        }
        AppBarAction {
            objectName: "deleteButton"
            visible: !state_.isNew
            enabled: !state_.busy
            label: "Kirimni o'chirish"
            iconName: "delete"
            iconColor: enabled ? Theme.error : Theme.disabled
            onClicked: state_.remove()
        }
    }

    StateView {
        objectName: "receivingState"
        anchors.centerIn: parent
        loading: state_.loading
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading
        spacing: 0

        ReceivingSearchRow {
            id: searchRow
            Layout.fillWidth: true
            Layout.margins: Theme.pagePadding
            Layout.bottomMargin: Theme.unit
            screenState: state_
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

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

                ReceivingHeaderCard {
                    Layout.fillWidth: true
                    screenState: state_
                }

                ReceivingSupplierCard {
                    Layout.fillWidth: true
                    screenState: state_
                }

                ReceivingPaymentsCard {
                    Layout.fillWidth: true
                    visible: !state_.isNew
                    screenState: state_
                }

                TextLabel {
                    objectName: "linesHeading"
                    Layout.topMargin: Theme.unit
                    text: "Mahsulotlar (" + state_.lineCount + ")"
                    font.pixelSize: Theme.subtitleSize
                    font.bold: true
                }

                Repeater {
                    id: lineRepeater
                    model: state_.lines
                    delegate: ReceivingLineCard {
                        Layout.fillWidth: true
                        wide: page.width >= 720
                        currencyLabel: state_.currencyLabel
                        onQtyEdited: text => state_.editQty(index, text)
                        onPriceEdited: text => state_.editPrice(index, text)
                        onTotalEdited: text => state_.editTotal(index, text)
                        onTouched: state_.touchLine(index)
                        onRemoveClicked: state_.removeLine(index)
                        onEditClicked: state_.editLineProduct(index)
                        onTotalAccepted: searchRow.takeFocus()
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
            objectName: "receivingBottomBar"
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
                        text: "Umumiy (" + state_.currencyLabel + ")"
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                    TextLabel {
                        objectName: "grandTotal"
                        Layout.fillWidth: true
                        text: state_.grandTotalText
                        font.pixelSize: Theme.headingSize
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
                IconLabelButton {
                    objectName: "saveButton"
                    text: "Saqlash"
                    iconName: "save"
                    highlighted: true
                    busy: state_.busy
                    onClicked: state_.save()
                }
            }
        }
    }
}
