import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Asks before signing a device out; closes with true on "Chiqarish" and false
// on "Bekor", which holds the focus so Enter keeps the device.
DialogFrame {
    id: dialog

    property string text

    objectName: "deviceRemoveDialog"
    title: "Qurilmani chiqarish"

    TextLabel {
        objectName: "removeText"
        Layout.fillWidth: true
        text: dialog.text
        wrapMode: Text.Wrap
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            focus: true
            Accessible.name: text
            onClicked: Navigator.pop(false)
            Keys.onReturnPressed: Navigator.pop(false)
            Keys.onEnterPressed: Navigator.pop(false)
        },
        FilledButton {
            objectName: "confirmButton"
            text: "Chiqarish"
            danger: true
            Accessible.name: text
            onClicked: Navigator.pop(true)
        }
    ]
}
