import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A product found by the search, in short.
DialogFrame {
    id: dialog

    property string article
    property string barcode
    property string stock
    property string price

    component InfoRow: RowLayout {
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 2 * Theme.unit
        Label {
            text: parent.label
            color: Theme.muted
        }
        TextLabel {
            objectName: "infoValue"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: parent.value
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
    }

    objectName: "productInfo"

    InfoRow {
        label: "Artikul"
        value: dialog.article
    }
    InfoRow {
        label: "Shtrix-kod"
        value: dialog.barcode
    }
    InfoRow {
        label: "Qoldiq"
        value: dialog.stock
    }
    InfoRow {
        label: "Narx"
        value: dialog.price
    }

    buttons: [
        Button {
            objectName: "infoClose"
            text: "Yopish"
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    ]
}
