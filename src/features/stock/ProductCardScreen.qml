import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A read-only card of one product of the local catalogue.
Page {
    id: page

    // {name, imageUrl, stockText, inStock, lines: [{label, value}]}, made
    // from the local row by the opener.
    property var card: ({})

    readonly property color stockColor: card.inStock ? Theme.success : Theme.error

    objectName: "productCardScreen"

    header: AppBar {
        title: "Mahsulot kartochkasi"
        backVisible: true
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * Theme.pagePadding
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.pagePadding
            y: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: 1.5 * Theme.unit

            Item {
                objectName: "cardImageBox"
                Layout.fillWidth: true
                visible: (page.card.imageUrl || "") !== ""
                // A picture that cannot load leaves a small gap.
                implicitHeight: image.status === Image.Error ? Theme.unit : 22.5 * Theme.unit
                Image {
                    id: image
                    objectName: "cardImage"
                    anchors.fill: parent
                    visible: status !== Image.Error
                    source: page.card.imageUrl || ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
            }

            TextLabel {
                objectName: "cardName"
                Layout.fillWidth: true
                text: page.card.name || ""
                wrapMode: Text.Wrap
                font.pixelSize: Theme.titleSize
                font.weight: Font.Bold
            }

            Rectangle {
                objectName: "stockBox"
                Layout.fillWidth: true
                implicitHeight: stockRow.implicitHeight + 4 * Theme.unit
                radius: Theme.radius
                color: Theme.tint(page.stockColor, 0.12)
                RowLayout {
                    id: stockRow
                    anchors.fill: parent
                    anchors.margins: 2 * Theme.unit
                    spacing: 1.5 * Theme.unit
                    Icon {
                        name: "inventory_2"
                        color: page.stockColor
                    }
                    Label {
                        Layout.fillWidth: true
                        text: "Ombordagi qoldiq"
                    }
                    TextLabel {
                        objectName: "stockFigure"
                        text: page.card.stockText || ""
                        color: page.stockColor
                        font.pixelSize: Theme.titleSize
                        font.weight: Font.Bold
                    }
                }
            }

            Repeater {
                model: page.card.lines || []
                delegate: RowLayout {
                    required property var modelData
                    objectName: "cardLine"
                    Layout.fillWidth: true
                    spacing: 2 * Theme.unit
                    Label {
                        text: modelData.label
                        font.pixelSize: Theme.smallSize
                        color: Theme.muted
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: modelData.value
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
