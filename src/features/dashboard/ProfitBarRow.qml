import QtQuick
import QtQuick.Layouts
import Dorvexa.Ui

// One product of the profit analysis: its name, profit and margin, and a bar
// of its profit against the largest; a loss fills the track faintly.
ColumnLayout {
    id: row

    required property string name
    required property string amountText
    required property string marginText
    required property real fraction
    required property bool loss

    readonly property color tone: loss ? Theme.loss : Theme.gain

    objectName: "profitBar"
    spacing: Theme.gap / 2

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.unit
        TextLabel {
            Layout.fillWidth: true
            text: row.name
            font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        TextLabel {
            objectName: "barAmount"
            text: row.amountText
            color: row.tone
            font.bold: true
            font.pixelSize: Theme.smallSize
        }
        Rectangle {
            implicitWidth: marginLabel.implicitWidth + Theme.unit
            implicitHeight: marginLabel.implicitHeight + 4
            radius: 6
            color: Theme.tint(row.tone, 0.12)
            TextLabel {
                id: marginLabel
                anchors.centerIn: parent
                text: row.marginText
                color: row.tone
                font.pixelSize: Theme.tinySize + 1
            }
        }
    }

    Rectangle {
        id: track
        Layout.fillWidth: true
        implicitHeight: 6
        radius: 4
        color: Theme.tint(Theme.placeholderIcon, 0.15)
        Rectangle {
            objectName: "barFill"
            height: parent.height
            width: track.width * row.fraction
            radius: 4
            color: Theme.tint(row.tone, row.loss ? 0.40 : 0.85)
        }
    }
}
