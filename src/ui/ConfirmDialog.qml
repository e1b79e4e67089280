import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// A yes/no question; the route closes with true or false. The safe answer
// holds the keyboard focus, so Enter never confirms by accident.
Pane {
    id: dialog

    property string title
    property string text
    property string confirmText
    property string cancelText
    // A filled red confirming button.
    property bool destructive: false

    contentWidth: 352
    padding: 24

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: 8
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Label {

            textFormat: Text.PlainText
            objectName: "confirmTitle"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.title
            wrapMode: Text.Wrap
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            textFormat: Text.PlainText
            objectName: "confirmText"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.text
            wrapMode: Text.Wrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "cancelButton"
                text: dialog.cancelText
                Accessible.name: text
                flat: true
                focus: true
                Component.onCompleted: forceActiveFocus()
                onClicked: Navigator.pop(false)
                Keys.onReturnPressed: Navigator.pop(false)
                Keys.onEnterPressed: Navigator.pop(false)
            }
            Button {
                objectName: "confirmButton"
                text: dialog.confirmText
                Accessible.name: text
                flat: !dialog.destructive
                highlighted: true
                Material.accent: dialog.destructive ? Material.Red : dialog.Material.accent
                onClicked: Navigator.pop(true)
            }
        }
    }
}
