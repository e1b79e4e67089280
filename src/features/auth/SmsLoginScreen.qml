import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Ui

// Sign-in with the phone number and a code sent to it by SMS.
Page {
    id: page
    objectName: "smsLoginScreen"

    SmsLoginScreenState {
        id: form
    }

    header: PageHeader {
        title: "SMS orqali kirish"
    }

    AuthFrame {
        anchors.fill: parent

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "sms"
            size: 56
            color: Theme.primary
        }

        PhoneInput {
            formState: form
        }

        SmsCodeField {
            formState: form
            // Unlike the button, Enter is not held back while a request runs.
            onAccepted: form.verify()
        }

        FormMessage {
            objectName: "message"
            text: form.message
        }

        BusyButton {
            objectName: "submitButton"
            label: form.codeSent ? "Kirish" : "Kod yuborish"
            busy: form.busy
            onClicked: form.codeSent ? form.verify() : form.sendCode()
        }

        Button {
            objectName: "resendButton"
            Layout.alignment: Qt.AlignHCenter
            visible: form.codeSent
            flat: true
            text: "Kodni qayta yuborish"
            enabled: !form.busy
            onClicked: form.sendCode()
        }
    }
}
