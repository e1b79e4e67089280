import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One retail point: its name, the cash in its register and its revenue.
Rectangle {
    id: card

    required property string name
    required property string cash
    required property string revenue

    component Figure: ColumnLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Theme.lineGap
        Label {
            objectName: "pointFigure"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: parent.value
            font.pixelSize: Theme.subtitleSize
            font.weight: Font.DemiBold
            color: Theme.textOnHero
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: parent.label
            font.pixelSize: Theme.captionSize
            color: Theme.heroTint(0.7)
        }
    }

    objectName: "pointCard"
    implicitHeight: column.implicitHeight + 4 * Theme.unit
    radius: Theme.radiusLarge
    color: Theme.heroTint(0.15)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 2 * Theme.unit
        spacing: Theme.unit

        TextLabel {
            objectName: "pointName"
            Layout.fillWidth: true
            text: card.name
            font.weight: Font.Bold
            font.pixelSize: Theme.subtitleSize
            color: Theme.textOnHero
            elide: Text.ElideRight
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit
            Figure {
                label: "Kassadagi pul"
                value: card.cash
            }
            Rectangle {
                Layout.fillHeight: true
                width: Theme.hairline
                color: Theme.heroTint(0.3)
            }
            Figure {
                label: "Tushum"
                value: card.revenue
            }
        }
    }
}
