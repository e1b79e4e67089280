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
    // A third answer between the two, closing with "other". The dialog then
    // asks to go on: the confirming button is filled and holds the focus.
    property string otherText
    readonly property bool threeWay: otherText !== ""

    contentWidth: 44 * Theme.unit
    padding: 3 * Theme.unit

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        Label {

            textFormat: Text.PlainText
            objectName: "confirmTitle"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.title
            wrapMode: Text.Wrap
            font.pixelSize: Theme.titleSize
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
            spacing: Theme.unit
            Button {
                objectName: "cancelButton"
                text: dialog.cancelText
                Accessible.name: text
                flat: true
                focus: !dialog.threeWay
                Component.onCompleted: if (!dialog.threeWay) forceActiveFocus()
                onClicked: Navigator.pop(false)
                Keys.onReturnPressed: Navigator.pop(false)
                Keys.onEnterPressed: Navigator.pop(false)
            }
            Button {
                objectName: "otherButton"
                visible: dialog.threeWay
                text: dialog.otherText
                Accessible.name: text
                flat: true
                onClicked: Navigator.pop("other")
                Keys.onReturnPressed: Navigator.pop("other")
                Keys.onEnterPressed: Navigator.pop("other")
            }
            Button {
                objectName: "confirmButton"
                text: dialog.confirmText
                Accessible.name: text
                flat: !dialog.destructive && !dialog.threeWay
                highlighted: true
                focus: dialog.threeWay
                Material.accent: dialog.destructive ? Theme.error : dialog.Material.accent
                Component.onCompleted: if (dialog.threeWay) forceActiveFocus()
                onClicked: Navigator.pop(true)
                Keys.onReturnPressed: Navigator.pop(true)
                Keys.onEnterPressed: Navigator.pop(true)
            }
        }
    }
}
