import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Core
import Dorvexa.Ui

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

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "point_of_sale"
            size: 56
            color: Theme.primary
        }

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
            leftPadding: 32
            enabled: !form.twoFactorStep
            focus: true
            onTextChanged: form.email = text

            FieldIcon {
                name: "email"
            }
        }

        TextField {
            objectName: "passwordField"
            Layout.fillWidth: true
            placeholderText: "Parol"
            Accessible.name: placeholderText
            leftPadding: 32
            echoMode: TextInput.Password
            enabled: !form.twoFactorStep
            onTextChanged: form.password = text
            // Unlike the button, Enter is not held back while a request runs.
            onAccepted: form.submit()

            FieldIcon {
                name: "lock"
            }
        }

        TextField {
            id: codeField
            objectName: "codeField"
            Layout.fillWidth: true
            visible: form.twoFactorStep
            placeholderText: "Tasdiqlash kodi (2FA)"
            Accessible.name: placeholderText
            leftPadding: 32
            inputMethodHints: Qt.ImhDigitsOnly
            onTextChanged: form.code = text
            onAccepted: form.submit()
            onVisibleChanged: if (visible) forceActiveFocus()

            FieldIcon {
                name: "shield"
            }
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
                leftPadding: 40
                enabled: !form.busy

                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sms"
                    size: 18
                    color: parent.enabled ? Theme.primary : Material.hintTextColor
                }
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
