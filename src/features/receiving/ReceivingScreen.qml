import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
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

    // A line just added: its quantity takes the focus, and once the layout
    // has placed the card the list scrolls so all of it shows above the
    // bottom bar.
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
            visible: state_.lineCount > 0
            label: "Yorliq (shtrix-kod) chop etish"
            iconName: "qr_code_2"
            onClicked: state_.openLabels()
        }
        AppBarAction {
            objectName: "deleteButton"
            visible: !state_.isNew
            enabled: !state_.busy
            label: "O'chirish"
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

        DocumentSearchRow {
            id: searchRow
            Layout.fillWidth: true
            Layout.margins: Theme.pagePadding
            Layout.bottomMargin: Theme.unit
            namePrefix: "receiving"
            text: state_.search
            hits: state_.hits
            selectedHit: state_.selectedHit
            createText: state_.createText
            takesKey: key => state_.searchKey(key)
            onEdited: text => state_.search = text
            onHitClicked: index => state_.addHit(index)
            onCreateClicked: state_.createProduct()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        ScrollView {
            id: scroll
            objectName: "receivingScroll"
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

        DocumentTotalBar {
            objectName: "receivingBottomBar"
            caption: "Umumiy (" + state_.currencyLabel + ")"
            totalText: state_.grandTotalText
            busy: state_.busy
            onSaveClicked: state_.save()
        }
    }
}
