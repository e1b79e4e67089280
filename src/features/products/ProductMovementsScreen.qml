import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Products

// Where a product came in and went out, in the server's order.
Page {
    id: page

    property string productId
    property string productName

    readonly property alias screenState: state_

    objectName: "productMovementsScreen"

    ProductMovementsScreenState {
        id: state_
        productId: page.productId
    }

    header: AppBar {
        title: page.productName
        backVisible: true
    }

    StateView {
        objectName: "movementsState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        emptyText: "Harakat tarixi yo'q"
    }
    ListView {
        id: list
        objectName: "movementsList"
        anchors.fill: parent
        // Not over the state view, whose retry it would take the clicks of.
        visible: state_.status === "ready"
        clip: true
        model: state_.rows
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            id: row
            required property string title
            required property string subtitle
            required property string amountText
            required property string priceText
            required property bool incoming
            readonly property color tone: incoming ? Theme.success : Theme.error

            objectName: "movementRow"
            width: list.width
            hoverEnabled: false
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            Accessible.name: title + ", " + amountText
            background: Rectangle {
                color: "transparent"
                Divider {
                    atFoot: true
                }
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
                    subtitleSize: Theme.smallSize
                }
                ColumnLayout {
                    spacing: Theme.lineGap
                    TextLabel {
                        Layout.alignment: Qt.AlignRight
                        text: row.amountText
                        font.weight: Font.Bold
                        color: row.tone
                    }
                    TextLabel {
                        Layout.alignment: Qt.AlignRight
                        visible: text !== ""
                        text: row.priceText
                        font.pixelSize: Theme.captionSize
                        color: Theme.muted
                    }
                }
            }
        }
    }
}
