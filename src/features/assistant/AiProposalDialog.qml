import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// An action the assistant proposes; closes with true when the user confirms.
// Carrying it out is the expected answer, so the confirming button holds the
// focus and Enter confirms.
Pane {
    id: dialog

    property string summary

    objectName: "aiProposalDialog"
    contentWidth: 44 * Theme.unit
    padding: 3 * Theme.unit

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        RowLayout {
            spacing: Theme.unit
            Icon {
                name: "auto_awesome"
                color: Theme.accentBlue
            }
            Label {
                objectName: "proposalTitle"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "AI taklifi"
                font.pixelSize: Theme.titleSize
                font.weight: Font.Medium
            }
        }
        Label {
            objectName: "proposalSummary"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: dialog.summary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: Theme.unit
            Button {
                objectName: "cancelButton"
                text: "Bekor qilish"
                Accessible.name: text
                flat: true
                onClicked: Navigator.pop(false)
            }
            FilledButton {
                objectName: "confirmButton"
                text: "Tasdiqlash va bajarish"
                Accessible.name: text
                focus: true
                Component.onCompleted: forceActiveFocus()
                onClicked: Navigator.pop(true)
                Keys.onReturnPressed: Navigator.pop(true)
                Keys.onEnterPressed: Navigator.pop(true)
            }
        }
    }
}
