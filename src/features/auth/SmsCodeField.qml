import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// The code sent by SMS: digits only, shown once a code was sent.
FormField {
    required property var formState

    objectName: "codeField"
    visible: formState.codeSent
    label: "SMS kodi"
    iconName: "pin"
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator {
        regularExpression: /[0-9]*/
    }
    text: formState.code
    onEdited: text => formState.code = text
    onVisibleChanged: if (visible) forceActiveFocus()
}
