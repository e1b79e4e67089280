import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Asks before signing a device out; closes with true on "Chiqarish" (which
// has the focus, so Enter confirms) and false on "Bekor".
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
            Accessible.name: text
            onClicked: Navigator.pop(false)
        },
        Button {
            objectName: "confirmButton"
            text: "Chiqarish"
            highlighted: true
            focus: true
            Material.accent: Theme.error
            Accessible.name: text
            onClicked: Navigator.pop(true)
            Keys.onReturnPressed: Navigator.pop(true)
            Keys.onEnterPressed: Navigator.pop(true)
        }
    ]
}
