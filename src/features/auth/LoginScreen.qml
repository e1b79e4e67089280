import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Core
import Dorvexa.Session
import Dorvexa.Ui

// Sign-in by e-mail and password, with a second step for a second-factor
// code. Where the user goes afterwards is the root gate's decision.
Page {
    id: page
    objectName: "loginScreen"

    LoginScreenState {
        id: form
    }

    // The first empty field takes the keyboard: typing at once goes there.
    Component.onCompleted: (form.email === "" ? emailField : passwordField).forceActiveFocus()

    AuthFrame {
        anchors.fill: parent

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "point_of_sale"
            size: 56
            color: Theme.primary
        }

        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "DORVEXA"
            font.pixelSize: Theme.displaySize
            font.bold: true
        }

        FormMessage {
            objectName: "storeNotice"
            text: Auth.storeNotice
        }

        FormField {
            id: emailField
            objectName: "emailField"
            label: "Email"
            iconName: "email"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !form.twoFactorStep
            text: form.email
            onEdited: text => form.email = text
        }

        FormField {
            id: passwordField
            objectName: "passwordField"
            label: "Parol"
            iconName: "lock"
            kind: "password"
            enabled: !form.twoFactorStep
            text: form.password
            onEdited: text => form.password = text
            // Unlike the button, Enter is not held back while a request runs.
            onAccepted: form.submit()
        }

        // The second step's field is made when that step comes.
        Loader {
            Layout.fillWidth: true
            active: form.twoFactorStep
            visible: active
            onLoaded: item.forceActiveFocus()
            sourceComponent: FormField {
                objectName: "codeField"
                label: "Tasdiqlash kodi (2FA)"
                iconName: "shield"
                inputMethodHints: Qt.ImhDigitsOnly
                text: form.code
                onEdited: text => form.code = text
                onAccepted: form.submit()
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
                Accessible.name: text
                leftPadding: 5 * Theme.unit
                enabled: !form.busy

                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 1.5 * Theme.unit
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sms"
                    size: 18
                    color: parent.enabled ? Theme.primary : Theme.disabled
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
                Accessible.name: text
                enabled: !form.busy
                onClicked: Navigator.push(Qt.resolvedUrl("PasswordResetScreen.qml"))
            }
        }

        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: Auth.state.addingAccount
            visible: active
            sourceComponent: Button {
                objectName: "backToAccounts"
                flat: true
                text: "Orqaga (hisob tanlash)"
                onClicked: Auth.cancelAddAccount()
            }
        }

        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: App.baseUrl
            font.pixelSize: Theme.captionSize
            color: Theme.muted
        }
    }
}
