import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// How many photos found their product; the route closes on OK.
DialogFrame {
    id: dialog

    property int attached
    property int notFound

    objectName: "matchResultDialog"
    title: "Natija"

    TextLabel {
        objectName: "attachedLine"
        text: "Biriktirildi: " + dialog.attached + " ta"
    }
    TextLabel {
        objectName: "notFoundLine"
        text: "Mos mahsulot topilmadi: " + dialog.notFound + " ta"
    }

    buttons: [
        FilledButton {
            objectName: "okButton"
            text: "OK"
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    ]
}
