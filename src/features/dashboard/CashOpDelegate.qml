import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One cash operation: money in with a green downward arrow, out with a red
// upward one. Not tappable.
Item {
    id: row

    required property int index
    required property bool incoming
    required property string amountText
    required property string subtitle
    property bool divider: false

    readonly property color tone: incoming ? Theme.success : Theme.error

    objectName: "cashOpRow"
    implicitHeight: content.implicitHeight + 2 * Theme.unit
    Accessible.role: Accessible.ListItem
    Accessible.name: amountText + ", " + subtitle

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 2 * Theme.unit
        anchors.rightMargin: 2 * Theme.unit
        spacing: 2 * Theme.unit

        Icon {
            objectName: "opArrow"
            name: row.incoming ? "arrow_downward" : "arrow_upward"
            color: row.tone
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "opAmount"
                Layout.fillWidth: true
                text: row.amountText
                color: row.tone
                font.weight: Font.DemiBold
                font.pixelSize: Theme.rowTitleSize
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "opSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                color: Theme.muted
                font.pixelSize: Theme.smallSize
                elide: Text.ElideRight
            }
        }
    }

    Divider {
        atFoot: true
        visible: row.divider
    }
}
