import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A payment's amount and comment, for a new payment and for an edit.
// Closes with both as typed on the confirming button, with false on "Bekor".
DialogFrame {
    id: dialog

    property string amount
    property string comment
    property string commentLabel: "Izoh (ixtiyoriy)"
    property string confirmText: "To'lash"
    // Why the last try was refused; the dialog opens again with what was typed.
    property string error

    objectName: "paymentDialog"

    function confirm() {
        Navigator.pop({ "amount": dialog.amount, "comment": dialog.comment });
    }

    FormField {
        id: amountField
        objectName: "paymentAmount"
        label: "Summa (so'm)"
        text: dialog.amount
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onEdited: text => dialog.amount = text
        focus: true
        onAccepted: commentField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: commentField
        objectName: "paymentComment"
        Layout.topMargin: 12 - Theme.unit
        label: dialog.commentLabel
        text: dialog.comment
        onEdited: text => dialog.comment = text
        onAccepted: dialog.confirm()
    }
    TextLabel {
        objectName: "paymentError"
        Layout.fillWidth: true
        visible: dialog.error !== ""
        text: dialog.error
        color: Theme.error
        wrapMode: Text.Wrap
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop(false)
        },
        FilledButton {
            objectName: "confirmButton"
            text: dialog.confirmText
            Accessible.name: text
            onClicked: dialog.confirm()
        }
    ]
}
