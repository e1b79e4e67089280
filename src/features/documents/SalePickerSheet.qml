import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Documents
import Dorvexa.Ui

// Picks the sale a retail return moves to; closes with its id and number.
PickerSheet {
    id: sheet

    objectName: "salePicker"
    key: "sale"
    snapFractions: [0.8]
    placeholderText: "Chek qidirish: №, mahsulot, mijoz..."
    emptyText: "Chek topilmadi"
    keyboard: true
    picker: picker_

    SalePickerState {
        id: picker_
    }

    loading: picker_.loading && picker_.rows.count === 0
    listHeader: ProgressBar {
        objectName: "saleSearching"
        Layout.fillWidth: true
        Layout.leftMargin: Theme.sheetInset
        Layout.rightMargin: Theme.sheetInset
        indeterminate: true
        visible: picker_.loading
    }

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string number
        required property string title
        required property string subtitle

        objectName: "saleRow"
        width: ListView.view.width
        height: picker_.rowHeight
        Accessible.name: "Chek " + number
        onClicked: picker_.choose(index)
        background: Rectangle {
            color: Theme.primary
            opacity: row.index === picker_.highlight ? 0.16 : (row.hovered ? 0.08 : 0)
            Divider {
                atFoot: true
            }
        }
        contentItem: RowLayout {
            spacing: 1.5 * Theme.unit
            NumberBadge {
                text: row.number
            }
            TitleColumn {
                title: row.title
                subtitle: row.subtitle
                subtitleSize: Theme.smallSize
                subtitleName: "saleSubtitle"
            }
        }
    }
}
