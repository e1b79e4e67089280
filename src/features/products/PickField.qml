import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A field that opens a picker: its value, or a grey "Tanlash..." when none.
ColumnLayout {
    id: field

    property string label
    property string value

    signal clicked

    Layout.fillWidth: true
    spacing: Theme.unit / 2

    TextLabel {
        Layout.fillWidth: true
        text: field.label
        font.pixelSize: Theme.captionSize
        color: Theme.muted
    }
    ItemDelegate {
        id: box
        objectName: "pickButton"
        Layout.fillWidth: true
        focusPolicy: Qt.StrongFocus
        Accessible.name: field.label
        Accessible.description: field.value
        onClicked: field.clicked()
        background: Rectangle {
            radius: Theme.radiusSmall
            color: box.hovered ? Theme.surfaceVariant : Theme.background
            border.width: box.visualFocus ? 2 : 1
            border.color: box.visualFocus ? Theme.primary : Theme.outline
        }
        contentItem: RowLayout {
            spacing: Theme.unit
            TextLabel {
                objectName: "pickValue"
                Layout.fillWidth: true
                text: field.value !== "" ? field.value : "Tanlash..."
                color: field.value !== "" ? Theme.textOnSurface : Theme.muted
                elide: Text.ElideRight
            }
            Icon {
                name: "search"
                size: 20
                color: Theme.muted
            }
        }
    }
}
