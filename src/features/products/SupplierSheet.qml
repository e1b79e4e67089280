import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// Picks the supplier among the counterparties, or makes a new one; closes
// with the chosen one. The product form opens it as it is; other areas
// open it by route with their options.
PickerSheet {
    id: sheet

    // "Yangi": a new supplier made on the spot.
    property bool creatable: true
    // The first search text, also the new supplier's name.
    property string initialQuery
    // Only suppliers, each row with its balance and a truck.
    property bool suppliersOnly: false

    objectName: "supplierSheet"
    title: "Yetkazib beruvchi"
    key: "supplier"
    placeholderText: "Yetkazib beruvchi qidirish..."
    picker: suppliers
    loading: suppliers.loading
    searchText: initialQuery

    SupplierSheetState {
        id: suppliers
        initialQuery: sheet.initialQuery
        suppliersOnly: sheet.suppliersOnly
    }

    searchActions: FilledButton {
        objectName: "newSupplier"
        visible: sheet.creatable
        text: "Yangi"
        iconName: "add"
        onClicked: suppliers.create()
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string name
        required property string phone
        required property bool hasPhone
        required property double balance

        width: ListView.view.width
        height: suppliers.rowHeight
        Accessible.name: name
        onClicked: suppliers.choose(index)
        background: Rectangle {
            color: sheet.keyboard && row.index === suppliers.highlight ? Theme.tint(Theme.primaryContainer, 0.4)
                 : row.hovered ? Theme.tint(Theme.primary, 0.08) : "transparent"
        }
        contentItem: RowLayout {
            spacing: 2 * Theme.unit
            Avatar {
                visible: !sheet.suppliersOnly
                size: 5 * Theme.unit
                name: row.name
            }
            Icon {
                visible: sheet.suppliersOnly
                name: "local_shipping"
                size: 24
                color: Theme.muted
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.lineGap
                TextLabel {
                    Layout.fillWidth: true
                    text: row.name
                    elide: Text.ElideRight
                }
                TextLabel {
                    Layout.fillWidth: true
                    visible: row.hasPhone && row.phone !== ""
                    text: Fmt.phone(row.phone)
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
            }
            TextLabel {
                objectName: "supplierBalance"
                visible: sheet.suppliersOnly && text !== ""
                text: DocNumbers.balanceText(row.balance)
                color: row.balance > 0 ? Theme.success : Theme.error
                font.weight: Font.DemiBold
            }
        }
    }
}
