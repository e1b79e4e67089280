import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Asks for one number for the selected products; closes with the typed text
// on "Saqlash", with false on "Bekor".
Pane {
    id: dialog

    property string title
    property string label

    contentWidth: 352
    padding: 3 * Theme.unit
    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit
        Label {
            Layout.fillWidth: true
            text: dialog.title
            wrapMode: Text.Wrap
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        TextField {
            id: field
            objectName: "bulkNumber"
            Layout.fillWidth: true
            placeholderText: dialog.label
            Accessible.name: dialog.label
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            focus: true
            Component.onCompleted: forceActiveFocus()
            onAccepted: Navigator.pop(text)
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit
            Button {
                objectName: "cancelButton"
                text: "Bekor"
                flat: true
                onClicked: Navigator.pop(false)
            }
            FilledButton {
                objectName: "saveButton"
                text: "Saqlash"
                flat: true
                onClicked: Navigator.pop(field.text)
            }
        }
    }
}
