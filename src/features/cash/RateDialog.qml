import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Asks how many so'm one unit of a currency is worth. Closes with the text
// as typed on "Saqlash" or Enter (the page judges it), with nothing otherwise.
DialogFrame {
    id: dialog

    property string code
    property string text

    objectName: "rateDialog"
    title: code + " kursi"

    TextLabel {
        Layout.fillWidth: true
        text: "1 " + dialog.code + " necha so'm?"
        color: Theme.muted
        font.pixelSize: Theme.smallSize
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.unit
        FormField {
            id: field
            objectName: "rateField"
            Layout.fillWidth: true
            focus: true
            label: "Kurs"
            text: dialog.text
            onEdited: text => dialog.text = text
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onAccepted: Navigator.pop(dialog.text)
            Component.onCompleted: selectAll()
        }
        TextLabel {
            text: "so'm"
            color: Theme.muted
        }
    }

    confirmLabel: "Saqlash"
    confirmName: "saveButton"
    confirmFlat: true
    onConfirmed: Navigator.pop(dialog.text)
}
