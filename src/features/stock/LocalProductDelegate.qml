import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// One product of the picker or the stock list; the texts come ready.
ItemDelegate {
    id: row

    required property int index
    required property string title
    required property string subtitle
    required property string qtyText
    required property bool inStock
    required property string imageUrl
    property bool showThumb: false
    property int qtySize: Theme.bodySize

    signal tapped(int productIndex)

    objectName: "localProductRow"
    width: ListView.view ? ListView.view.width : implicitWidth
    hoverEnabled: true
    topPadding: Theme.unit
    bottomPadding: Theme.unit
    leftPadding: 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    Accessible.name: title + ", " + qtyText
    onClicked: row.tapped(row.index)
    // A row the view pools for reuse is only culled, which assistive
    // technology still reads as shown: it is hidden while pooled.
    ListView.onPooled: visible = false
    ListView.onReused: visible = true

    background: RowBackground {
        control: row
        divider: true
    }

    contentItem: RowLayout {
        spacing: 2 * Theme.unit
        // The picture, or a round badge with a box when there is none or it
        // does not load.
        Item {
            objectName: "rowThumb"
            visible: row.showThumb
            implicitWidth: 5.5 * Theme.unit
            implicitHeight: 5.5 * Theme.unit
            Rectangle {
                anchors.fill: parent
                visible: !picture.ready
                radius: width / 2
                color: Theme.placeholderSurface
                Icon {
                    anchors.centerIn: parent
                    name: "inventory_2"
                    size: parent.width / 2
                    color: Theme.placeholderIcon
                }
            }
            RoundedImage {
                id: picture
                anchors.fill: parent
                radius: 6
                source: row.showThumb ? row.imageUrl : ""
            }
        }
        TitleColumn {
            title: row.title
            subtitle: row.subtitle
            titleSize: Theme.subtitleSize
            subtitleSize: Theme.smallSize
        }
        TextLabel {
            objectName: "rowQty"
            text: row.qtyText
            font.weight: Font.Bold
            font.pixelSize: row.qtySize
            color: row.inStock ? Theme.success : Theme.error
        }
    }
}
