import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Auth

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

        PhoneInput {
            formState: form
        }

        TextField {
            objectName: "codeField"
            Layout.fillWidth: true
            visible: form.codeSent
            placeholderText: "SMS kodi"
            Accessible.name: placeholderText
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]*/
            }
            onTextChanged: form.code = text
            onVisibleChanged: if (visible) forceActiveFocus()
        }

        TextField {
            objectName: "newPasswordField"
            Layout.fillWidth: true
            visible: form.codeSent
            placeholderText: "Yangi parol"
            Accessible.name: placeholderText
            echoMode: TextInput.Password
            onTextChanged: form.newPassword = text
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
