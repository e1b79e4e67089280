import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Counterparties
import Dorvexa.Ui

// A new customer's photo, names and contacts; closes with what was typed on
// "Saqlash", with false on "Bekor".
DialogFrame {
    id: dialog

    property string firstName
    property string lastName
    property string phone
    property string email
    property string telegramUsername
    // The picker's state: it picks and keeps the photo.
    property CustomerPickerState picker

    objectName: "newCustomerDialog"
    title: "Yangi mijoz"

    function confirm() {
        Navigator.pop({
            "firstName": firstField.text,
            "lastName": lastField.text,
            "phone": phoneField.text,
            "email": emailField.text,
            "telegramUsername": telegramField.text
        });
    }

    AbstractButton {
        id: photo
        objectName: "customerPhoto"
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 10 * Theme.unit
        implicitHeight: 10 * Theme.unit
        focusPolicy: Qt.NoFocus
        Accessible.name: "Rasm tanlash"
        onClicked: if (dialog.picker) dialog.picker.pickPhoto()

        background: Rectangle {
            radius: width / 2
            color: Theme.tint(Theme.primary, Theme.dark ? 0.28 : 0.18)
        }
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                visible: !picture.ready
                name: "add_a_photo"
                size: 32
                color: Theme.primary
            }
            RoundedImage {
                id: picture
                anchors.fill: parent
                radius: width / 2
                source: dialog.picker ? dialog.picker.photoUrl : ""
            }
        }
    }

    FormField {
        id: firstField
        objectName: "firstNameField"
        label: "Ism (majburiy)"
        text: dialog.firstName
        onEdited: text => dialog.firstName = text
        focus: true
        onAccepted: lastField.forceActiveFocus()
        Component.onCompleted: forceActiveFocus()
    }
    FormField {
        id: lastField
        objectName: "lastNameField"
        label: "Familiya"
        text: dialog.lastName
        onEdited: text => dialog.lastName = text
        onAccepted: phoneField.forceActiveFocus()
    }
    FormField {
        id: phoneField
        objectName: "phoneField"
        label: "Telefon"
        text: dialog.phone
        onEdited: text => dialog.phone = text
        kind: "phone"
        startsWithCode: true
        onAccepted: emailField.forceActiveFocus()
    }
    FormField {
        id: emailField
        objectName: "emailField"
        label: "E-pochta"
        text: dialog.email
        onEdited: text => dialog.email = text
        inputMethodHints: Qt.ImhEmailCharactersOnly
        onAccepted: telegramField.forceActiveFocus()
    }
    FormField {
        id: telegramField
        objectName: "telegramField"
        label: "Telegram username"
        text: dialog.telegramUsername
        onEdited: text => dialog.telegramUsername = text
        iconName: "alternate_email"
        onAccepted: {
            if (firstField.text.trim() !== "")
                dialog.confirm();
        }
    }

    confirmLabel: "Saqlash"
    cancelResult: false
    onConfirmed: dialog.confirm()
}
