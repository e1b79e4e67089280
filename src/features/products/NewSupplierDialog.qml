import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A new supplier's name and phone; closes with both as typed on "Saqlash",
// with false on "Bekor".
DialogFrame {
    id: dialog

    property string name

    objectName: "newSupplierDialog"
    title: "Yangi yetkazib beruvchi"

    function confirm() {
        Navigator.pop({ "name": nameField.text, "phone": phoneField.text });
    }

    FormField {
        id: nameField
        objectName: "supplierName"
        label: "Nomi (majburiy)"
        text: dialog.name
        focus: true
        onAccepted: phoneField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: phoneField
        objectName: "supplierPhone"
        Layout.topMargin: 12 - Theme.unit
        label: "Telefon"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        onAccepted: dialog.confirm()
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop(false)
        },
        Button {
            objectName: "confirmButton"
            text: "Saqlash"
            highlighted: true
            Accessible.name: text
            onClicked: dialog.confirm()
        }
    ]
}
