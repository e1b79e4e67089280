import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// Picks the country of origin; closes with its code, or "" for none.
PickerSheet {
    id: sheet

    objectName: "countrySheet"
    title: "Ishlab chiqarilgan mamlakat"
    key: "country"
    placeholderText: "Mamlakat qidirish..."
    picker: countries

    CountrySheetState {
        id: countries
    }

    listHeader: [
        ListRow {
            objectName: "noCountry"
            iconName: "clear"
            title: "— Tanlanmagan —"
            onClicked: countries.choose(-1)
        },
        Divider {}
    ]

    delegate: ItemDelegate {
        id: row
        required property int index
        required property string code
        required property string name

        width: ListView.view.width
        height: countries.rowHeight
        Accessible.name: name
        onClicked: countries.choose(index)
        background: Rectangle {
            color: Theme.primary
            opacity: row.index === countries.highlight ? 0.4 : (row.hovered ? 0.08 : 0)
        }
        contentItem: RowLayout {
            TextLabel {
                Layout.fillWidth: true
                text: row.name
                elide: Text.ElideRight
            }
            TextLabel {
                text: row.code
                color: Theme.muted
            }
        }
    }
}
