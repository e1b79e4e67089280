import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// The phone number of the SMS forms, fixed once a code was sent. The field
// always holds at least "+998 ".
FormField {
    required property var formState

    objectName: "phoneField"
    label: "Telefon raqam"
    placeholderText: "+998 90 123 45 67"
    iconName: "phone"
    kind: "phone"
    startsWithCode: true
    enabled: !formState.codeSent
    focus: true
    text: formState.phone
    onEdited: text => formState.phone = text
}
