import QtQuick
import Dorvexa.StockOps

// Goods written off the stock.
StockOpPage {
    objectName: "writeoffScreen"
    kind: "WRITEOFF"
}
