import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A salary payment. Closes with the amount as typed on "Berish" or Enter
// (the page judges it), with nothing otherwise.
DialogFrame {
    id: dialog

    property string balance
    property string text

    objectName: "payDialog"

    TextLabel {
        Layout.fillWidth: true
        text: dialog.balance
        color: Theme.muted
    }
    FormField {
        objectName: "payField"
        Layout.fillWidth: true
        focus: true
        label: "Summa (so'm)"
        text: dialog.text
        onEdited: text => dialog.text = text
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onAccepted: Navigator.pop(dialog.text)
        Component.onCompleted: forceActiveFocus()
    }
    TextLabel {
        Layout.fillWidth: true
        text: "Kassadan ayriladi."
        color: Theme.muted
        font.pixelSize: Theme.captionSize
    }

    confirmLabel: "Berish"
    confirmName: "payButton"
    confirmFlat: true
    onConfirmed: Navigator.pop(dialog.text)
}
