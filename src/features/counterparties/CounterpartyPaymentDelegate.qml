import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One payment of the counterparty: in (green) or out (red), its time and comment.
ItemDelegate {
    id: row

    required property int index
    required property bool incoming
    required property string title
    required property string amountText
    required property string subtitle

    readonly property color tone: incoming ? Theme.success : Theme.error

    objectName: "paymentRow" + index
    Accessible.name: title + " " + amountText
    hoverEnabled: false

    background: Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        y: parent.height - 1
        color: Theme.divider
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit
        Icon {
            name: row.incoming ? "arrow_downward" : "arrow_upward"
            color: row.tone
        }
        TitleColumn {
            title: row.title
            subtitle: row.subtitle
            subtitleSize: Theme.captionSize
        }
        TextLabel {
            objectName: "paymentAmount"
            text: row.amountText
            color: row.tone
            font.weight: Font.Bold
        }
    }
}
