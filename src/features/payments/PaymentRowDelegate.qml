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

        IconBadge {
            Layout.alignment: Qt.AlignVCenter
            iconName: row.incoming ? "south_west" : "north_east"
            iconSize: 20
            tone: row.tone
            wash: 0.18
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

    Divider {
        atFoot: true
        visible: row.divider
        anchors.leftMargin: 9 * Theme.unit
    }
}
