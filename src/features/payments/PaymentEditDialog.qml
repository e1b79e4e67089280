import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A payment's amount and comment. Closes with both as typed on "Saqlash",
// with false on "Bekor".
DialogFrame {
    id: dialog

    property string amount
    property string comment
    // Why the last amount was refused; the dialog opens again with it.
    property string amountError

    objectName: "paymentEditDialog"
    title: "To'lovni tahrirlash"

    function confirm() {
        Navigator.pop({ "amount": dialog.amount, "comment": dialog.comment });
    }

    FormField {
        id: amountField
        objectName: "editAmount"
        Layout.fillWidth: true
        label: "Summa (so'm)"
        text: dialog.amount
        errorText: dialog.amountError
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onEdited: text => {
            dialog.amount = text;
            dialog.amountError = "";
        }
        focus: true
        onAccepted: commentField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: commentField
        objectName: "editComment"
        Layout.fillWidth: true
        Layout.topMargin: Theme.unit
        label: "Izoh"
        text: dialog.comment
        onEdited: text => dialog.comment = text
        onAccepted: dialog.confirm()
    }

    confirmLabel: "Saqlash"
    cancelResult: false
    onConfirmed: dialog.confirm()
}
