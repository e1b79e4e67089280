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
        color: Theme.surface
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        TextLabel {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.unit
            text: "Import yakuni"
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        TextLabel {
            objectName: "createdLine"
            text: "Qo'shildi: " + dialog.created + " ta"
        }
        TextLabel {
            objectName: "skippedLine"
            text: "O'tkazib yuborildi: " + dialog.skipped + " ta"
        }
        TextLabel {
            objectName: "errorsHeading"
            Layout.topMargin: Theme.unit
            visible: dialog.errors.length > 0
            text: "Xatolar:"
            font.weight: Font.DemiBold
        }
        Repeater {
            model: dialog.errors

            TextLabel {
                required property string modelData

                objectName: "errorLine"
                Layout.fillWidth: true
                text: "• " + modelData
                color: Theme.error
                font.pixelSize: Theme.captionSize
                wrapMode: Text.Wrap
            }
        }
        FilledButton {
            objectName: "okButton"
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: Theme.unit
            text: "OK"
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    }
}
