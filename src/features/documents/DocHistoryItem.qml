import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One document of the history list; tapping it does nothing.
Item {
    id: row

    required property string number
    required property string title
    required property string subtitle
    required property string total
    required property int index
    property bool divider: false

    objectName: "historyRow"
    implicitHeight: 9 * Theme.unit
    Accessible.role: Accessible.ListItem
    Accessible.name: [row.number, row.title, row.subtitle, row.total]
        .filter(t => t !== "").join(", ")

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 2 * Theme.unit
        anchors.rightMargin: 2 * Theme.unit
        spacing: 2 * Theme.unit

        Rectangle {
            Layout.preferredWidth: 5 * Theme.unit
            Layout.preferredHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(Theme.primary, 0.15)

            TextLabel {
                objectName: "rowNumber"
                anchors.fill: parent
                anchors.margins: Theme.lineGap
                text: row.number
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap

            TextLabel {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                font.pixelSize: Theme.subtitleSize
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                color: Theme.muted
                elide: Text.ElideRight
            }
        }
        TextLabel {
            objectName: "rowTotal"
            visible: text !== ""
            text: row.total
            font.weight: Font.Bold
        }
    }

    Divider {
        atFoot: true
        visible: row.divider
    }
}
