import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Asks for the current and the new password; closes with both as typed, or
// with nothing on "Bekor", a tap outside or Escape.
Pane {
    id: dialog

    objectName: "passwordDialog"
    contentWidth: 360
    padding: 3 * Theme.unit

    function confirm() {
        Navigator.pop({ "current": current.text, "next": next.text });
    }

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        Label {
            text: "Parolni o'zgartirish"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        TextField {
            id: current
            objectName: "currentPassword"
            Layout.fillWidth: true
            placeholderText: "Joriy parol"
            echoMode: TextInput.Password
            focus: true
            Accessible.name: placeholderText
            Keys.onReturnPressed: next.forceActiveFocus()
            Keys.onEnterPressed: next.forceActiveFocus()
        }
        TextField {
            id: next
            objectName: "newPassword"
            Layout.fillWidth: true
            placeholderText: "Yangi parol (kamida 6 ta)"
            echoMode: TextInput.Password
            Accessible.name: placeholderText
            Keys.onReturnPressed: dialog.confirm()
            Keys.onEnterPressed: dialog.confirm()
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit

            Button {
                objectName: "cancelButton"
                text: "Bekor"
                flat: true
                Accessible.name: text
                onClicked: Navigator.pop()
            }
            Button {
                objectName: "confirmButton"
                text: "O'zgartirish"
                highlighted: true
                Accessible.name: text
                onClicked: dialog.confirm()
            }
        }
    }
}
