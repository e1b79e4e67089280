import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Money put into an account or taken out of it. Closes with
// { account, amount, comment } on the filled button (the page judges the
// amount), with nothing otherwise.
DialogFrame {
    id: dialog

    property bool income: true
    property var accounts: []
    property int account: 0
    property string amount
    property string comment

    readonly property color tone: income ? Theme.success : Theme.error

    function confirm() {
        Navigator.pop({ "account": account, "amount": amount, "comment": comment });
    }

    objectName: "cashMoveDialog"
    title: income ? "Pul kirim" : "Pul chiqim"

    ChoiceField {
        objectName: "accountBox"
        visible: dialog.accounts.length > 1
        model: dialog.accounts
        currentIndex: dialog.account
        Accessible.name: "Kassa hisobi"
        onActivated: index => dialog.account = index
    }
    FormField {
        objectName: "amountField"
        Layout.fillWidth: true
        focus: true
        label: "Summa (so'm)"
        text: dialog.amount
        onEdited: text => dialog.amount = text
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onAccepted: dialog.confirm()
    }
    FormField {
        objectName: "commentField"
        Layout.fillWidth: true
        label: "Izoh (ixtiyoriy)"
        text: dialog.comment
        onEdited: text => dialog.comment = text
        onAccepted: dialog.confirm()
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop()
        },
        FilledButton {
            objectName: "confirmButton"
            text: dialog.income ? "Kirim" : "Chiqim"
            fill: dialog.tone
            textOnFill: dialog.income ? Theme.textOnSuccess : Theme.textOnError
            Accessible.name: text
            onClicked: dialog.confirm()
        }
    ]
}
