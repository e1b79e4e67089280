import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Payments
import Dorvexa.Ui

// The register of payments: searched on Enter, filtered by direction over
// what is loaded, paged as the list nears its end.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "paymentsScreen"

    PaymentsScreenState {
        id: state_
    }

    header: AppBar {
        title: "To'lovlar"
        backVisible: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchField {
            id: search
            objectName: "paymentsSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pagePadding
            Layout.rightMargin: Theme.pagePadding
            Layout.topMargin: Theme.gap
            placeholderText: "Raqam, kontragent yoki izoh..."
            Accessible.name: "Qidirish"
            rightPadding: 5 * Theme.unit
            onAccepted: state_.submitSearch(text)
            ToolButton {
                objectName: "clearPaymentsSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: state_.appliedSearch !== ""
                Accessible.name: "Tozalash"
                onClicked: {
                    search.clear();
                    state_.clearSearch();
                }
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                }
            }
        }

        FilterChips {
            Layout.leftMargin: Theme.pagePadding
            Layout.topMargin: Theme.gap
            Layout.bottomMargin: Theme.gap
            options: [
                { "label": "Barchasi", "value": "ALL" },
                { "label": "Kirim", "value": "INCOMING" },
                { "label": "Chiqim", "value": "OUTGOING" }
            ]
            current: state_.filter
            namePrefix: "paymentsChip_"
            onPicked: value => state_.setFilter(value)
        }

        Divider {}

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "paymentsState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "To'lovlar topilmadi"
            }
            ListView {
                id: list
                objectName: "paymentsList"
                anchors.fill: parent
                visible: !state_.loading && state_.error === "" && (state_.rows.count > 0 || state_.hasMore)
                clip: true
                model: state_.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}

                // Also when the rows do not fill the list and so it cannot
                // scroll. Later: a page asked for changes what `visible` reads.
                function nearEnd() {
                    if (visible && height > 0)
                        state_.scrolled(originY + contentHeight - contentY - height);
                }
                onContentYChanged: Qt.callLater(nearEnd)
                onContentHeightChanged: Qt.callLater(nearEnd)
                onHeightChanged: Qt.callLater(nearEnd)
                onVisibleChanged: Qt.callLater(nearEnd)

                delegate: PaymentRowDelegate {
                    width: list.width
                    divider: index < list.count - 1 || state_.hasMore
                    onClicked: state_.showPayment(index)
                }
                footer: Item {
                    width: list.width
                    height: (state_.hasMore ? 6 * Theme.unit : 0) + 10 * Theme.unit
                    BusyIndicator {
                        objectName: "paymentsMore"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: Theme.unit
                        visible: state_.hasMore
                        width: 2.75 * Theme.unit
                        height: 2.75 * Theme.unit
                        running: visible
                    }
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }

    FloatingButton {
        objectName: "newPayment"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "To'lov"
        iconName: "add"
        onClicked: state_.newPayment()
    }
}
