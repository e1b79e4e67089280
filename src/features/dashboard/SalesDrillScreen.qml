import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Dashboard

// The retail sales of a period: by seller, searched and sorted here, with
// their count and net total; a row opens the sale's sheet.
Page {
    id: page

    property string screenTitle
    property var range
    readonly property alias screenState: state_
    // The sales area's opener of the sale sheet, made through the route table.
    property QtObject saleOpener: null

    objectName: "salesDrillScreen"

    SalesDrillScreenState {
        id: state_
        initialRange: page.range
    }

    Component.onCompleted: {
        const made = Qt.createComponent(Routes.urlOf(Routes.SaleOpener)).createObject(page);
        made.saleChanged.connect(state_.reload);
        saleOpener = made;
    }

    header: AppBar {
        title: page.screenTitle
        backVisible: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DateRangeBar {
            objectName: "salesRange"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            current: state_.range
            onChanged: range => state_.setRange(range)
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: Theme.unit
            spacing: Theme.unit
            Icon {
                name: "person"
                color: Theme.muted
            }
            ChoiceField {
                id: sellerBox
                objectName: "sellerFilter"
                visible: state_.sellersError === ""
                flat: true
                model: state_.sellers
                textRole: "text"
                valueRole: "key"
                currentIndex: Math.max(0, state_.sellers.findIndex(s => s.key === state_.sellerKey))
                Accessible.name: "Sotuvchi"
                onActivated: index => state_.setSeller(state_.sellers[index].key)
            }
            // Sellers that could not be read: that, with "Qayta urinish".
            StateView {
                objectName: "sellersFailed"
                Layout.fillWidth: true
                error: state_.sellersError
                onRetry: state_.retrySellers()
            }
        }

        SearchField {
            id: search
            objectName: "salesSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            placeholderText: "Qidirish: chek №, mahsulot, mijoz, sotuvchi..."
            rightPadding: 5 * Theme.unit
            // Every change, Escape's clearing too, filters again.
            onTextChanged: state_.setQuery(text)
            ToolButton {
                objectName: "clearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: state_.query !== ""
                Accessible.name: "Tozalash"
                onClicked: search.clear()
                Icon {
                    anchors.centerIn: parent
                    name: "close"
                }
            }
        }

        SortBar {
            objectName: "salesSort"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            options: state_.sortOptions
            value: state_.sortKey
            ascending: state_.ascending
            onChanged: (key, asc) => state_.setSort(key, asc)
        }

        Rectangle {
            objectName: "salesSummaryBar"
            Layout.fillWidth: true
            // A count and total only of sales read; a failed read shows none.
            visible: state_.shown
            implicitHeight: summary.implicitHeight + 2 * Theme.unit
            color: Theme.tint(Theme.primary, 0.08)
            TextLabel {
                id: summary
                objectName: "salesSummary"
                anchors.verticalCenter: parent.verticalCenter
                x: 2 * Theme.unit
                width: parent.width - 4 * Theme.unit
                text: state_.summaryText
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
                loading: state_.loading
                error: state_.error
                empty: state_.shown && state_.rows.count === 0
                emptyText: "Savdo topilmadi"
                onRetry: state_.setRange(state_.range)
            }

            ListView {
                id: list
                objectName: "salesList"
                anchors.fill: parent
                visible: !state_.loading && state_.error === "" && state_.rows.count > 0
                clip: true
                model: state_.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: SalesDrillDelegate {
                    width: list.width
                    divider: index < list.count - 1
                    onTapped: page.saleOpener.open(saleId, state_.canModify)
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }
}
