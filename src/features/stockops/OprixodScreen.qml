import QtQuick
import Dorvexa.StockOps

// Goods taken into stock without a supplier.
StockOpPage {
    objectName: "oprixodScreen"
    kind: "RECEIPT"
}
