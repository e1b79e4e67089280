import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// Picks the supplier among the counterparties, or makes a new one; closes
// with the chosen one.
PickerSheet {
    id: sheet

    objectName: "supplierSheet"
    title: "Yetkazib beruvchi"
    key: "supplier"
    placeholderText: "Yetkazib beruvchi qidirish..."
    picker: suppliers
    loading: suppliers.loading

    SupplierSheetState {
        id: suppliers
    }

    searchActions: Button {
        objectName: "newSupplier"
        highlighted: true
        text: "Yangi"
        Accessible.name: text
        onClicked: suppliers.create()
        contentItem: Row {
            spacing: Theme.unit / 2
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 18
                color: Theme.textOnPrimary
            }
            TextLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: "Yangi"
                color: Theme.textOnPrimary
                font.weight: Font.Medium
            }
        }
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string name
        required property string phone
        required property bool hasPhone

        width: ListView.view.width
        height: suppliers.rowHeight
        Accessible.name: name
        onClicked: suppliers.choose(index)
        background: Rectangle {
            color: Theme.primary
            opacity: row.index === suppliers.highlight ? 0.4 : (row.hovered ? 0.08 : 0)
        }
        contentItem: RowLayout {
            spacing: 2 * Theme.unit
            Avatar {
                size: 5 * Theme.unit
                name: row.name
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
                    text: row.phone
                    color: Theme.muted
                    font.pixelSize: Theme.captionSize
                }
            }
        }
    }
}
