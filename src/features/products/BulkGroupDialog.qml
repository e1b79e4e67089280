import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Picks the group for the selected products; closes with {clear, id}, or
// with nothing when dismissed.
Pane {
    id: dialog

    // [{clear, id, name}]: emptying the group first, then the groups in order.
    property var groups: []

    contentWidth: 320
    padding: 0
    background: Rectangle {
        color: dialog.Material.dialogColor
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Label {
            Layout.fillWidth: true
            Layout.margins: 3 * Theme.unit
            text: "Guruhga o'tkazish"
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        ListView {
            objectName: "groupChoices"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 48 * Theme.unit)
            Layout.bottomMargin: Theme.unit
            clip: true
            model: dialog.groups
            delegate: ItemDelegate {
                required property var modelData
                width: ListView.view.width
                text: modelData.name
                Accessible.name: text
                contentItem: Label {
                    text: parent.text
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                onClicked: Navigator.pop({ "clear": modelData.clear === true, "id": modelData.id })
            }
        }
    }
}
