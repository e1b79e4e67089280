import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One payment of the register: the direction badge, the counterparty, the
// number and time with the allocations under them, and the signed amount.
ItemDelegate {
    id: row

    required property int index
    required property bool incoming
    required property string title
    required property string subtitle
    required property string labels
    required property string amountText
    property bool divider: true

    readonly property color tone: incoming ? Theme.success : Theme.error

    objectName: "paymentRow"
    hoverEnabled: true
    padding: Theme.pagePadding
    topPadding: 1.5 * Theme.unit
    bottomPadding: 1.5 * Theme.unit
    Accessible.name: title + ", " + amountText

    background: Rectangle {
        color: row.hovered || row.down ? Theme.tint(Theme.primary, 0.06) : "transparent"
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 5 * Theme.unit
            implicitHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(row.tone, 0.18)
            Icon {
                anchors.centerIn: parent
                name: row.incoming ? "south_west" : "north_east"
                size: 20
                color: row.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "paymentTitle"
                Layout.fillWidth: true
                text: row.title
                color: Theme.textOnSurface
                font.pixelSize: Theme.rowTitleSize
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TextLabel {
                objectName: "paymentSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                font.pixelSize: Theme.smallSize
                color: Theme.muted
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "paymentLabels"
                Layout.fillWidth: true
                visible: row.labels !== ""
                text: row.labels
                font.pixelSize: Theme.smallSize
                color: Theme.muted
                elide: Text.ElideRight
            }
        }
        TextLabel {
            objectName: "paymentAmount"
            text: row.amountText
            font.bold: true
            color: row.tone
        }
    }

    Rectangle {
        visible: row.divider
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 9 * Theme.unit
        height: Theme.hairline
        color: Theme.divider
    }
}
