import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Sales
import Dorvexa.Ui

// Finds a product to add to a sale; only products with stock in the sale's
// warehouse can be picked. Closes with the product's map.
BottomSheet {
    id: sheet

    property string warehouseId

    objectName: "saleProductSheet"
    snapFractions: [0.8]

    SaleProductSheetState {
        id: products
        warehouseId: sheet.warehouseId
        onChosen: product => sheet.close(product)
    }

    TextField {
        id: search
        objectName: "productSearch"
        Layout.fillWidth: true
        Layout.leftMargin: 1.5 * Theme.unit
        Layout.rightMargin: 1.5 * Theme.unit
        Layout.topMargin: 1.5 * Theme.unit
        Layout.bottomMargin: 1.5 * Theme.unit
        focus: true
        placeholderText: "Mahsulot: nom, artikul yoki shtrix-kod"
        leftPadding: 5 * Theme.unit
        selectByMouse: true
        Accessible.name: placeholderText
        onTextChanged: products.query = text
        Component.onCompleted: forceActiveFocus()

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: Theme.unit
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: Theme.muted
        }
    }

    ProgressBar {
        objectName: "productLoading"
        Layout.fillWidth: true
        visible: products.loading
        indeterminate: true
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        TextLabel {
            objectName: "productHint"
            anchors.centerIn: parent
            visible: products.rows.count === 0
            text: "Mahsulot qidiring"
            color: Theme.muted
        }

        ListView {
            objectName: "productList"
            anchors.fill: parent
            visible: products.rows.count > 0
            clip: true
            model: products.rows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property int index
                required property string name
                required property string imageUrl
                required property string codes
                required property double price
                required property double stock
                required property bool inStock

                objectName: "productRow" + index
                width: ListView.view.width
                Accessible.name: name
                onClicked: products.choose(index)

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        color: Theme.primary
                        opacity: row.hovered ? 0.08 : 0
                    }
                    Divider {
                        atFoot: true
                    }
                }

                contentItem: RowLayout {
                    spacing: 2 * Theme.unit
                    opacity: row.inStock ? 1 : 0.5

                    SaleItemThumb {
                        imageUrl: row.imageUrl !== "" ? row.imageUrl : null
                        size: 44
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap

                        TextLabel {
                            objectName: "productName"
                            Layout.fillWidth: true
                            text: row.name
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "productCodes"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: row.codes
                            color: Theme.muted
                            font.pixelSize: Theme.captionSize
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "productStock"
                            Layout.fillWidth: true
                            text: Fmt.moneySpaced(row.price) + " so'm · Qoldiq: " + Fmt.qty(row.stock)
                            color: row.inStock ? Theme.success : Theme.error
                            font.pixelSize: Theme.captionSize
                            font.weight: Font.DemiBold
                        }
                        TextLabel {
                            objectName: "noStockNote"
                            Layout.fillWidth: true
                            visible: !row.inStock
                            text: "Bu omborda qoldiq yo'q — qo'shib bo'lmaydi"
                            color: Theme.error
                            font.pixelSize: Theme.captionSize
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
