import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The Telegram link when the system could not open it, to copy by hand.
DialogFrame {
    id: dialog

    property string link

    objectName: "telegramLinkDialog"
    title: "Telegram havolasi"

    TextEdit {
        objectName: "linkText"
        Layout.fillWidth: true
        text: dialog.link
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.WrapAnywhere
        color: Theme.textOnSurface
        selectionColor: Theme.primary
        font.pixelSize: Theme.bodySize
        Accessible.name: dialog.title
    }

    buttons: [
        FilledButton {
            objectName: "closeButton"
            text: "Yopish"
            flat: true
            focus: true
            onClicked: Navigator.pop()
            Keys.onReturnPressed: Navigator.pop()
            Keys.onEnterPressed: Navigator.pop()
        }
    ]
}
