import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// The totals of the filtered sales, as the server counts them.
Rectangle {
    id: bar

    property QtObject screen

    component Line: Item {
        property alias lead: leftText.text
        property alias tail: rightText.text
        property alias leftLabel: leftText
        property alias rightLabel: rightText
        width: parent.width
        height: Math.max(leftText.implicitHeight, rightText.implicitHeight)
        visible: lead !== "" || tail !== ""
        Label {
            id: leftText
            anchors.left: parent.left
            anchors.right: rightText.left
            anchors.rightMargin: Theme.unit
            elide: Text.ElideRight
        }
        Label {
            id: rightText
            anchors.right: parent.right
        }
    }

    objectName: "summaryBar"
    implicitHeight: column.implicitHeight + 2 * Theme.unit
    color: Theme.tint(Theme.success, 0.1)

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.tint(Theme.success, 0.4)
    }

    Column {
        id: column
        x: Theme.pagePadding
        y: Theme.unit
        width: parent.width - 2 * Theme.pagePadding
        spacing: Theme.unit / 4

        Line {
            objectName: "summaryFirst"
            lead: bar.screen ? bar.screen.summaryCount : ""
            tail: bar.screen ? bar.screen.summaryTotal : ""
            leftLabel.font.weight: Font.Bold
            rightLabel.font.weight: Font.Bold
            rightLabel.color: Theme.success
        }
        Line {
            objectName: "summarySecond"
            lead: bar.screen ? bar.screen.summaryProfit : ""
            tail: bar.screen ? bar.screen.summaryDebt : ""
            leftLabel.color: Theme.success
            rightLabel.color: Theme.error
        }
        Line {
            objectName: "summaryReturns"
            lead: bar.screen ? bar.screen.summaryReturns : ""
            leftLabel.color: Theme.warning
        }
        TextLabel {
            objectName: "summaryPayments"
            width: parent.width
            visible: text !== ""
            text: bar.screen ? bar.screen.summaryPayments : ""
            color: Theme.muted
            font.pixelSize: Theme.smallSize
            wrapMode: Text.Wrap
        }
    }
}
