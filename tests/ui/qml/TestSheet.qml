import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// A sheet that closes with "picked" from its button, with an icon button.
BottomSheet {
    id: sheet

    title: "Saralash"

    AppBarAction {
        objectName: "sheetAction"
        Layout.alignment: Qt.AlignHCenter
        label: "O'chirish"
        iconName: "delete"
    }

    Button {
        objectName: "pickButton"
        Layout.alignment: Qt.AlignHCenter
        text: "Tanlash"
        onClicked: sheet.close("picked")
    }
}
