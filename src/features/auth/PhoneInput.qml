import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The phone number of the SMS forms, fixed once a code was sent. The field
// always holds at least "+998 ", so its name stays above it.
ColumnLayout {
    required property var formState

    Layout.fillWidth: true
    spacing: 4

    Label {
        text: "Telefon raqam"
        font.pixelSize: 12
        color: Material.hintTextColor
    }
    TextField {
        objectName: "phoneField"
        Layout.fillWidth: true
        placeholderText: "+998 90 123 45 67"
        Accessible.name: "Telefon raqam"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        enabled: !formState.codeSent
        focus: true
        Component.onCompleted: {
            text = formState.phone
            cursorPosition = text.length
        }
        onTextChanged: formState.phone = text
    }
}
