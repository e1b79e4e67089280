import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The code sent by SMS: digits only, shown once a code was sent.
TextField {
    required property var formState

    objectName: "codeField"
    Layout.fillWidth: true
    visible: formState.codeSent
    placeholderText: "SMS kodi"
    Accessible.name: placeholderText
    leftPadding: 32
    inputMethodHints: Qt.ImhDigitsOnly
    validator: RegularExpressionValidator {
        regularExpression: /[0-9]*/
    }
    onTextChanged: formState.code = text
    onVisibleChanged: if (visible) forceActiveFocus()

    FieldIcon {
        name: "pin"
    }
}
