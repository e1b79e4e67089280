import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Products
import Dorvexa.Ui

// The barcode rows: type, scan or generate; more rows only for a new product.
ColumnLayout {
    id: section

    required property ProductCreateScreenState form

    objectName: "barcodeSection"
    Layout.fillWidth: true
    spacing: Theme.unit

    TextLabel {
        Layout.fillWidth: true
        text: "Shtrix-kodlar (bo'sh bo'lsa avtomatik yaratiladi)"
        font.pixelSize: Theme.captionSize
        color: Theme.muted
        wrapMode: Text.Wrap
    }

    Repeater {
        model: section.form.barcodes

        RowLayout {
            id: row
            required property int index
            required property string text
            required property string label
            required property bool removable

            objectName: "barcodeRow" + index
            Layout.fillWidth: true
            spacing: Theme.unit

            FormField {
                objectName: "barcodeField"
                label: row.label
                text: row.text
                errorText: section.form.badFields.indexOf("barcode") >= 0 ? "Shtrix-kod kiriting" : ""
                onEdited: text => section.form.setBarcode(row.index, text)
            }
            AppBarAction {
                objectName: "generateBarcode"
                Layout.alignment: Qt.AlignBottom
                label: "Avtomatik shtrix-kod yaratish"
                iconName: "auto_awesome"
                iconSize: 22
                iconColor: Theme.primary
                onClicked: section.form.generateBarcode(row.index)
            }
            AppBarAction {
                objectName: "removeBarcode"
                Layout.alignment: Qt.AlignBottom
                visible: row.removable
                label: "Shtrix-kodni olib tashlash"
                iconName: "remove_circle_outline"
                iconSize: 22
                iconColor: Theme.error
                onClicked: section.form.removeBarcode(row.index)
            }
        }
    }

    Button {
        objectName: "addBarcode"
        visible: section.form.canAddBarcodes
        flat: true
        text: "Shtrix-kod qo'shish"
        icon.width: 18
        Accessible.name: text
        onClicked: section.form.addBarcode()
        contentItem: Row {
            spacing: Theme.unit / 2
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "add"
                size: 18
                color: Theme.primary
            }
            TextLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: "Shtrix-kod qo'shish"
                color: Theme.primary
                font.weight: Font.Medium
            }
        }
    }
}
