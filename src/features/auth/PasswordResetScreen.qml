import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Ui

// Sets a new password with the phone number and a code sent to it by SMS.
Page {
    id: page
    objectName: "passwordResetScreen"

    PasswordResetScreenState {
        id: form
    }

    header: PageHeader {
        title: "Parolni tiklash"
    }

    AuthFrame {
        anchors.fill: parent

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock_reset"
            size: 56
            color: Theme.primary
        }

        PhoneInput {
            formState: form
        }

        SmsCodeField {
            formState: form
        }

        FormField {
            objectName: "newPasswordField"
            visible: form.codeSent
            label: "Yangi parol"
            iconName: "lock"
            kind: "password"
            text: form.newPassword
            onEdited: text => form.newPassword = text
            onAccepted: form.reset()
        }

        FormMessage {
            objectName: "message"
            text: form.message
        }

        BusyButton {
            objectName: "submitButton"
            label: form.codeSent ? "Parolni yangilash" : "Kod yuborish"
            busy: form.busy
            onClicked: form.codeSent ? form.reset() : form.sendCode()
        }
    }
}
