import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A new counterparty's name, phone and type, or an existing one's name and
// phone; closes with what was typed on "Saqlash", with false on "Bekor".
DialogFrame {
    id: dialog

    property bool editing: false
    property string name
    // The phone the field starts from, formatted; "+998 " when empty.
    property string initialPhone
    property string phone
    property string type: "CUSTOMER"

    readonly property var types: [
        { "value": "CUSTOMER", "text": "Mijoz" },
        { "value": "SUPPLIER", "text": "Yetkazib beruvchi" },
        { "value": "BOTH", "text": "Mijoz va yetkazuvchi" }
    ]

    objectName: "counterpartyDialog"
    title: editing ? "Kontragentni tahrirlash" : "Yangi kontragent"

    function confirm() {
        Navigator.pop({ "name": nameField.text, "phone": phoneField.text, "type": dialog.type });
    }

    FormField {
        id: nameField
        objectName: "nameField"
        label: "Nomi *"
        text: dialog.name
        onEdited: text => dialog.name = text
        focus: true
        onAccepted: phoneField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: phoneField
        objectName: "phoneField"
        label: "Telefon"
        text: dialog.phone
        onEdited: text => dialog.phone = text
        kind: "phone"
        startsWithCode: true
        initialNumber: dialog.initialPhone
        onAccepted: dialog.confirm()
    }
    ChoiceField {
        objectName: "typeField"
        visible: !dialog.editing
        label: "Turi"
        model: dialog.types
        textRole: "text"
        valueRole: "value"
        currentIndex: Math.max(0, dialog.types.findIndex(t => t.value === dialog.type))
        onChosen: value => dialog.type = value
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: Navigator.pop(false)
        },
        FilledButton {
            objectName: "confirmButton"
            text: "Saqlash"
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: dialog.confirm()
        }
    ]
}
