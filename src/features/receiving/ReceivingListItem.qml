import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One receiving of the list: its number in a circle, the supplier, the
// date, warehouse and line count, the legal entity, the amount and the
// payment label in its colour.
ItemDelegate {
    id: row

    required property int index
    required property string number
    required property string title
    required property string subtitle
    required property string legalEntity
    required property string amountText
    required property string payStatus
    required property string payLabel

    readonly property color payColor: payStatus === "PAID" ? Theme.success
                                    : payStatus === "PARTIAL" ? Theme.warning : Theme.error

    objectName: "receivingRow"
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: title + ", " + amountText + ", " + payLabel
    background: Rectangle {
        color: row.hovered ? Theme.tint(Theme.primary, 0.06) : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }
    contentItem: RowLayout {
        spacing: 2 * Theme.unit
        Rectangle {
            implicitWidth: 5 * Theme.unit
            implicitHeight: 5 * Theme.unit
            radius: width / 2
            color: Theme.tint(Theme.primary, 0.15)
            TextLabel {
                anchors.centerIn: parent
                text: row.number
                font.pixelSize: Theme.smallSize
                font.weight: Font.Medium
                color: Theme.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            TextLabel {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: row.title
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            TextLabel {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                font.pixelSize: Theme.smallSize
                color: Theme.muted
                elide: Text.ElideRight
            }
            TextLabel {
                Layout.fillWidth: true
                visible: row.legalEntity !== ""
                text: row.legalEntity
                font.pixelSize: Theme.smallSize
                color: Theme.muted
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            spacing: Theme.lineGap
            TextLabel {
                objectName: "rowAmount"
                Layout.alignment: Qt.AlignRight
                text: row.amountText
                font.weight: Font.Bold
            }
            TextLabel {
                objectName: "rowPayLabel"
                Layout.alignment: Qt.AlignRight
                text: row.payLabel
                font.pixelSize: Theme.captionSize
                color: row.payColor
            }
        }
    }
}
