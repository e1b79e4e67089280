import QtQml
import Dorvexa.Sales

// Made by pages of other areas through the route table; see SaleActionsOpener.
SaleActionsOpener {}
