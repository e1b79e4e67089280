import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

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
    PhoneField {
        objectName: "phoneField"
        Layout.fillWidth: true
        leftPadding: 32
        enabled: !formState.codeSent
        focus: true
        onTextChanged: formState.phone = text

        FieldIcon {
            name: "phone"
        }
    }
}
