import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Asks before signing a device out; closes with true on "Chiqarish" (which
// has the focus, so Enter confirms) and false on "Bekor".
Pane {
    id: dialog

    property string text

    objectName: "deviceRemoveDialog"
    contentWidth: 360
    padding: 3 * Theme.unit

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        Label {
            text: "Qurilmani chiqarish"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "removeText"
            Layout.fillWidth: true
            text: dialog.text
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit

            Button {
                objectName: "cancelButton"
                text: "Bekor"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop(false)
            }
            Button {
                objectName: "confirmButton"
                text: "Chiqarish"
                highlighted: true
                focus: true
                Material.accent: Material.Red
                Accessible.name: text
                onClicked: Navigator.pop(true)
                Keys.onReturnPressed: Navigator.pop(true)
                Keys.onEnterPressed: Navigator.pop(true)
            }
        }
    }
}
