import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.SupplierOrders
import Dorvexa.Ui

// The orders placed with suppliers; an order opens in a sheet, new ones come
// from the automatic run or from one supplier's draft.
Page {
    id: page

    readonly property alias screenState: state_

    function toneColor(tone) {
        return tone === "success" ? Theme.success : tone === "muted" ? Theme.muted : Theme.warning;
    }

    objectName: "supplierOrdersScreen"

    SupplierOrdersScreenState {
        id: state_
    }

    header: AppBar {
        title: "Yetkazib beruvchi buyurtmalari"
        backVisible: true

        AppBarAction {
            objectName: "autoReorderButton"
            enabled: !state_.busy
            label: "Avtomatik buyurtma (kam/qolmagan qoldiq)"
            iconName: "dynamic_feed"
            onClicked: state_.autoReorder()
        }
        AppBarAction {
            objectName: "refreshButton"
            enabled: !state_.busy
            // Named for a screen reader, without a tooltip.
            label: "Yangilash"
            tip: ""
            iconName: "refresh"
            onClicked: state_.reload()
        }
    }

    StateView {
        objectName: "ordersState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        loading: state_.loading || (state_.busy && state_.status !== "ready")
        emptyText: "Buyurtmalar yo'q"
        onRetry: state_.retry()
    }

    ListView {
        id: list
        objectName: "ordersList"
        anchors.fill: parent
        visible: state_.status === "ready"
        clip: true
        model: state_.rows
        footer: Item {
            width: 1
            height: 10 * Theme.unit
        }
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string number
            required property string title
            required property string subtitle
            required property string amount
            required property string statusLabel
            required property string statusTone

            objectName: "orderRow_" + index
            width: list.width
            topPadding: 1.5 * Theme.unit
            bottomPadding: 1.5 * Theme.unit
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            Accessible.name: title
            onClicked: state_.openDetail(index)

            background: Rectangle {
                color: row.hovered ? Theme.tint(Theme.primary, 0.06) : "transparent"
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: Theme.hairline
                    color: Theme.divider
                }
            }

            contentItem: RowLayout {
                spacing: 2 * Theme.unit
                Rectangle {
                    implicitWidth: 5 * Theme.unit
                    implicitHeight: implicitWidth
                    radius: width / 2
                    color: Theme.tint(Theme.primary, 0.15)
                    TextLabel {
                        anchors.centerIn: parent
                        text: row.number
                        font.pixelSize: Theme.captionSize
                        font.bold: true
                        color: Theme.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.lineGap
                    TextLabel {
                        Layout.fillWidth: true
                        text: row.title
                        elide: Text.ElideRight
                        font.pixelSize: Theme.rowTitleSize
                        color: Theme.textOnSurface
                    }
                    TextLabel {
                        objectName: "orderSubtitle"
                        Layout.fillWidth: true
                        text: row.subtitle
                        elide: Text.ElideRight
                        color: Theme.muted
                    }
                }
                ColumnLayout {
                    spacing: Theme.lineGap
                    TextLabel {
                        objectName: "orderAmount"
                        Layout.alignment: Qt.AlignRight
                        text: row.amount
                        font.bold: true
                        color: Theme.textOnSurface
                    }
                    TextLabel {
                        objectName: "orderStatus"
                        Layout.alignment: Qt.AlignRight
                        text: row.statusLabel
                        font.pixelSize: Theme.captionSize
                        color: page.toneColor(row.statusTone)
                    }
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: if (!state_.busy) state_.reload()
    }

    FilledButton {
        objectName: "newOrderButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "Buyurtma"
        iconName: "add_shopping_cart"
        enabled: !state_.busy
        onClicked: state_.newOrder()
    }
}
