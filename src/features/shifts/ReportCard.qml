import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A card of label–value rows; a bold row gets a divider above it.
Card {
    id: card

    property string heading
    property var model

    padding: 2 * Theme.unit

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TextLabel {
            Layout.fillWidth: true
            Layout.bottomMargin: Theme.unit
            visible: card.heading !== ""
            text: card.heading
            font.weight: Font.Bold
        }
        Repeater {
            model: card.model
            delegate: ColumnLayout {
                id: line

                required property string label
                required property string value
                required property bool bold

                Layout.fillWidth: true
                spacing: 0

                Divider {
                    Layout.topMargin: Theme.unit
                    Layout.bottomMargin: Theme.unit
                    visible: line.bold
                }
                RowLayout {
                    objectName: "reportLine"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.unit * 3 / 8
                    Layout.bottomMargin: Theme.unit * 3 / 8
                    spacing: 2 * Theme.unit

                    TextLabel {
                        Layout.fillWidth: true
                        text: line.label
                        color: Theme.muted
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        objectName: "lineValue"
                        text: line.value
                        font.pixelSize: line.bold ? Theme.subtitleSize : Theme.bodySize
                        font.weight: line.bold ? Font.Bold : Font.Normal
                    }
                }
            }
        }
    }
}
