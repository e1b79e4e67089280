import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One product of the tab: every text comes ready from the row record.
ItemDelegate {
    id: row

    required property string productId
    required property string title
    required property string priceLine
    required property string details
    required property string stockText
    required property string minText
    required property bool low
    required property string imageUrl
    required property bool selected
    property bool selecting: false

    signal tapped(string productId)
    signal longPressed(string productId)

    objectName: "productRow"
    // A row the view pools for reuse is only culled, which assistive
    // technology still reads as shown: it is hidden while pooled.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true
    hoverEnabled: true
    topPadding: Theme.unit
    bottomPadding: Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: title + ", " + priceLine + ", " + stockText

    background: Rectangle {
        color: row.selected ? Theme.tint(Theme.primary, 0.16) : row.hovered ? row.Material.rippleColor : "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: row.Material.dividerColor
        }
    }

    onClicked: row.tapped(row.productId)
    onPressAndHold: row.longPressed(row.productId)

    contentItem: RowLayout {
        spacing: 2 * Theme.unit

        Item {
            implicitWidth: 44
            implicitHeight: 44
            SaleItemThumb {
                visible: !row.selecting
                size: 44
                imageUrl: row.imageUrl
            }
            CheckBox {
                objectName: "rowCheck"
                anchors.centerIn: parent
                visible: row.selecting
                checked: row.selected
                Accessible.name: row.title
                onClicked: row.tapped(row.productId)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.lineGap
            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.pixelSize: Theme.rowTitleSize
            }
            Label {
                Layout.fillWidth: true
                text: row.priceLine
                textFormat: Text.PlainText
                font.weight: Font.DemiBold
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: row.details
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Theme.captionSize
                color: row.Material.hintTextColor
            }
        }
        ColumnLayout {
            spacing: Theme.lineGap
            Label {
                Layout.alignment: Qt.AlignRight
                text: row.stockText
                textFormat: Text.PlainText
                font.bold: true
                color: row.low ? Theme.error : row.Material.foreground
            }
            Label {
                Layout.alignment: Qt.AlignRight
                visible: text !== ""
                text: row.minText
                textFormat: Text.PlainText
                font.pixelSize: Theme.captionSize
                color: row.Material.hintTextColor
            }
        }
    }
}
