import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Core

// Sign-in by e-mail and password, with a second step for a second-factor
// code. Where the user goes afterwards is the root gate's decision.
Page {
    id: page
    objectName: "loginScreen"

    LoginScreenState {
        id: form
    }

    AuthFrame {
        anchors.fill: parent

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "DORVEXA"
            font.pixelSize: 28
            font.bold: true
        }

        TextField {
            id: emailField
            objectName: "emailField"
            Layout.fillWidth: true
            placeholderText: "Email"
            Accessible.name: placeholderText
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !form.twoFactorStep
            focus: true
            onTextChanged: form.email = text
        }

        TextField {
            objectName: "passwordField"
            Layout.fillWidth: true
            placeholderText: "Parol"
            Accessible.name: placeholderText
            echoMode: TextInput.Password
            enabled: !form.twoFactorStep
            onTextChanged: form.password = text
            // Unlike the button, Enter is not held back while a request runs.
            onAccepted: form.submit()
        }

        TextField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            visible: form.twoFactorStep
            placeholderText: "Tasdiqlash kodi (2FA)"
            Accessible.name: placeholderText
            inputMethodHints: Qt.ImhDigitsOnly
            onTextChanged: form.code = text
            onAccepted: form.submit()
            onVisibleChanged: if (visible) forceActiveFocus()
        }

        FormMessage {
            objectName: "message"
            text: form.message
        }

        BusyButton {
            objectName: "submitButton"
            label: "Kirish"
            busy: form.busy
            onClicked: form.submit()
        }

        RowLayout {
            Layout.fillWidth: true
            visible: !form.twoFactorStep

            Button {
                objectName: "smsLink"
                flat: true
                text: "SMS orqali kirish"
                enabled: !form.busy
                onClicked: Navigator.push(Qt.resolvedUrl("SmsLoginScreen.qml"))
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "resetLink"
                flat: true
                text: "Parolni unutdingizmi?"
                enabled: !form.busy
                onClicked: Navigator.push(Qt.resolvedUrl("PasswordResetScreen.qml"))
            }
        }

        Button {
            objectName: "backToAccounts"
            Layout.alignment: Qt.AlignHCenter
            visible: Auth.state.addingAccount
            flat: true
            text: "Orqaga (hisob tanlash)"
            onClicked: Auth.cancelAddAccount()
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: App.baseUrl
            font.pixelSize: 12
            color: Material.hintTextColor
        }
    }
}
