import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// A sheet that closes with "picked" from its button.
BottomSheet {
    id: sheet

    title: "Saralash"

    Button {
        objectName: "pickButton"
        Layout.alignment: Qt.AlignHCenter
        text: "Tanlash"
        onClicked: sheet.close("picked")
    }
}
