import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The body of a dialog opened as a navigator route
// (`Navigator.push(url, properties, Navigator.Dialog)`): a title, the
// content, and the buttons (`buttons: [...]`) at the bottom right.
Pane {
    id: dialog

    property string title
    default property alias content: body.data
    property alias buttons: buttonRow.data

    contentWidth: 44 * Theme.unit
    padding: 3 * Theme.unit
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    background: Rectangle {
        color: Theme.surface
        radius: Theme.radius
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        TextLabel {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.title
            wrapMode: Text.Wrap
            font.pixelSize: Theme.titleSize
            font.weight: Font.Medium
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: Theme.unit
        }
        RowLayout {
            id: buttonRow
            Layout.alignment: Qt.AlignRight
            visible: children.length > 0
            spacing: Theme.unit
        }
    }
}
