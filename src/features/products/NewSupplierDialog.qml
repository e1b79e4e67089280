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
    property string phone

    objectName: "newSupplierDialog"
    title: "Yangi yetkazib beruvchi"

    function confirm() {
        Navigator.pop({ "name": dialog.name, "phone": dialog.phone });
    }

    FormField {
        id: nameField
        objectName: "supplierName"
        label: "Nomi (majburiy)"
        text: dialog.name
        onEdited: text => dialog.name = text
        focus: true
        onAccepted: phoneField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: phoneField
        objectName: "supplierPhone"
        Layout.topMargin: 12 - Theme.unit
        label: "Telefon"
        text: dialog.phone
        onEdited: text => dialog.phone = text
        kind: "phone"
        startsWithCode: true
        // Enter saves only once there is a name.
        onAccepted: {
            if (dialog.name.trim() !== "")
                dialog.confirm();
        }
    }

    confirmLabel: "Saqlash"
    cancelResult: false
    onConfirmed: dialog.confirm()
}
