import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// One employee's arrival and departure on a day, as "HH:MM" texts; closes
// with both as typed, or with nothing.
DialogFrame {
    id: dialog

    property string checkIn
    property string checkOut

    objectName: "workSessionDialog"

    function confirm() {
        Navigator.pop({ "checkIn": dialog.checkIn, "checkOut": dialog.checkOut });
    }

    FormField {
        objectName: "checkInField"
        label: "Keldi (HH:MM)"
        placeholderText: "07:30"
        text: dialog.checkIn
        onEdited: text => dialog.checkIn = text
        focus: true
    }
    FormField {
        objectName: "checkOutField"
        Layout.topMargin: Theme.unit / 2
        label: "Ketdi (HH:MM)"
        placeholderText: "18:00"
        text: dialog.checkOut
        onEdited: text => dialog.checkOut = text
        onAccepted: dialog.confirm()
    }

    confirmLabel: "Saqlash"
    onConfirmed: dialog.confirm()
}
