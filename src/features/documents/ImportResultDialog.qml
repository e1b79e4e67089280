import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// What the server made of an imported spreadsheet; the route closes on OK.
Pane {
    id: dialog

    property int created
    property int skipped
    // The first few of the server's error lines.
    property var errors: []

    objectName: "importResultDialog"
    contentWidth: 44 * Theme.unit
    padding: 3 * Theme.unit

    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.unit
            text: "Import yakuni"
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "createdLine"
            text: "Qo'shildi: " + dialog.created + " ta"
        }
        Label {
            objectName: "skippedLine"
            text: "O'tkazib yuborildi: " + dialog.skipped + " ta"
        }
        Label {
            objectName: "errorsHeading"
            Layout.topMargin: Theme.unit
            visible: dialog.errors.length > 0
            text: "Xatolar:"
            font.weight: Font.DemiBold
        }
        Repeater {
            model: dialog.errors

            Label {
                required property string modelData

                objectName: "errorLine"
                Layout.fillWidth: true
                text: "• " + modelData
                textFormat: Text.PlainText
                color: dialog.Material.color(Material.Red)
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Button {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: Theme.unit
            text: "OK"
            highlighted: true
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    }
}
