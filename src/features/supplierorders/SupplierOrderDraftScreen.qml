import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Core
import Dorvexa.SupplierOrders
import Dorvexa.Ui

// One supplier's reorder draft: the proposed products with quantity and
// price, saved as an order and offered to the supplier by Telegram.
Page {
    id: page

    property string supplierId
    property string supplierName
    readonly property alias screenState: state_

    objectName: "supplierOrderDraftScreen"

    SupplierOrderDraftScreenState {
        id: state_
        supplierId: page.supplierId
        supplierName: page.supplierName
    }

    header: AppBar {
        title: state_.title
        backVisible: true
    }

    StateView {
        objectName: "draftState"
        anchors.centerIn: parent
        loading: state_.loading
    }

    // No draft: what went wrong; the page can only be left.
    ColumnLayout {
        objectName: "draftFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
        visible: !state_.loading && state_.failure !== ""
        spacing: Theme.unit
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "error_outline"
            size: 48
            color: Theme.warning
        }
        TextLabel {
            objectName: "draftFailureText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: state_.failure
        }
    }

    ColumnLayout {
        objectName: "draftEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
        visible: !state_.loading && state_.failure === "" && state_.empty
        spacing: Theme.unit
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "check_circle_outline"
            size: 48
            color: Theme.success
        }
        TextLabel {
            objectName: "draftEmptyText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: state_.emptyText
        }
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading && state_.failure === "" && !state_.empty
        spacing: 0

        Rectangle {
            objectName: "telegramWarning"
            Layout.fillWidth: true
            visible: !state_.hasTelegram
            implicitHeight: warnRow.implicitHeight + 2 * Theme.unit
            color: Theme.tint(Theme.warning, 0.12)
            RowLayout {
                id: warnRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Theme.pagePadding
                anchors.rightMargin: Theme.pagePadding
                spacing: Theme.unit
                Icon {
                    name: "info_outline"
                    size: 18
                    color: Theme.warning
                }
                TextLabel {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: state_.telegramWarning
                    font.pixelSize: Theme.smallSize
                }
            }
        }

        ListView {
            id: lineList
            objectName: "draftLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.unit
            model: state_.lines
            ScrollBar.vertical: ScrollBar {}
            header: TextLabel {
                objectName: "draftHeading"
                width: lineList.width
                leftPadding: Theme.pagePadding
                topPadding: 2 * Theme.unit
                bottomPadding: Theme.unit
                text: state_.heading
                font.bold: true
                font.pixelSize: Theme.subtitleSize
            }
            footer: Item {
                width: 1
                height: Theme.unit
            }
            delegate: DraftLineCard {
                x: Theme.pagePadding
                width: lineList.width - 2 * Theme.pagePadding
                onQuantityEdited: text => state_.setQuantity(index, text)
                onPriceEdited: text => state_.setPrice(index, text)
                onRemoveClicked: state_.removeLine(index)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.divider
        }

        DocumentTotalBar {
            objectName: "draftBottomBar"
            caption: "Umumiy"
            totalName: "draftTotal"
            totalSize: Theme.titleSize
            totalText: state_.totalText
            busy: state_.saving
            onSaveClicked: state_.save()
        }
    }
}
