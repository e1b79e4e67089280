import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// Three totals side by side: label, value and, where given, the change.
RowLayout {
    id: row

    property var model

    spacing: Theme.unit

    Repeater {
        model: row.model
        delegate: ColumnLayout {
            required property string label
            required property string value
            required property string change
            required property bool down
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: Theme.lineGap

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: label
                font.pixelSize: Theme.captionSize
                color: Theme.heroTint(0.8)
            }
            Label {
                objectName: "statValue"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: value
                font.pixelSize: Theme.subtitleSize
                font.weight: Font.DemiBold
                color: Theme.textOnHero
            }
            Label {
                objectName: "statChange"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                visible: change !== ""
                text: change
                font.pixelSize: Theme.captionSize
                color: down ? Theme.heroDown : Theme.heroUp
            }
        }
    }
}
