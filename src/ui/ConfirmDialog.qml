import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// A yes/no question; the route closes with true or false. The safe answer
// holds the keyboard focus, so Enter never confirms by accident.
// With `secondText` it asks three ways ("Bekor", "Saqlamasdan chiqish",
// "Saqlash"): the middle answer closes with "second" and is red, and the
// filled confirming answer, which keeps what was done, holds the focus.
Pane {
    id: dialog

    property string title
    property string text
    property string confirmText
    property string cancelText
    // A filled red confirming button.
    property bool destructive: false
    property string secondText
    // The confirming answer holds the focus: set where going on is the
    // expected answer and harmless.
    property bool confirmFocused: secondText !== "" && !destructive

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
                focus: !dialog.confirmFocused
                Component.onCompleted: {
                    if (focus)
                        forceActiveFocus();
                }
                onClicked: Navigator.pop(false)
                Keys.onReturnPressed: Navigator.pop(false)
                Keys.onEnterPressed: Navigator.pop(false)
            }
            Button {
                objectName: "secondButton"
                visible: dialog.secondText !== ""
                text: dialog.secondText
                Accessible.name: text
                flat: true
                Material.foreground: Theme.error
                onClicked: Navigator.pop("second")
            }
            FilledButton {
                objectName: "confirmButton"
                text: dialog.confirmText
                flat: !dialog.destructive && !dialog.confirmFocused
                danger: dialog.destructive
                focus: dialog.confirmFocused
                Component.onCompleted: {
                    if (focus)
                        forceActiveFocus();
                }
                onClicked: Navigator.pop(true)
                Keys.onReturnPressed: Navigator.pop(true)
                Keys.onEnterPressed: Navigator.pop(true)
            }
        }
    }
}
