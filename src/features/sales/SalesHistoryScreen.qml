import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Sales

// The sales the back office holds: searched, sorted, narrowed by range and
// point, paged as the list scrolls; a summary while a filter is on.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "salesHistoryScreen"

    SalesHistoryScreenState {
        id: state_
    }

    header: AppBar {
        title: "Cheklar tarixi"
        backVisible: true

        AppBarAction {
            objectName: "rangeButton"
            label: "Sana/vaqt oralig'i"
            iconName: state_.rangeSet ? "event_available" : "date_range"
            iconColor: state_.rangeSet ? Theme.primary : Theme.textOnSurface
            onClicked: state_.pickRange()
        }
        AppBarAction {
            objectName: "directionButton"
            label: state_.ascending ? "O'sish (A→Z)" : "Kamayish (Z→A)"
            iconName: state_.ascending ? "arrow_upward" : "arrow_downward"
            onClicked: state_.reverse()
        }
        AppBarAction {
            id: sortButton
            objectName: "sortMenuButton"
            label: "Saralash"
            iconName: "sort"
            tipAllowed: !sortMenu.visible
            onClicked: sortMenu.open()
            Menu {
                id: sortMenu
                objectName: "sortMenu"
                y: sortButton.height
                Repeater {
                    model: state_.sortOptions
                    delegate: MenuItem {
                        required property var modelData
                        readonly property bool current: modelData.key === state_.sortKey
                        objectName: "sort_" + modelData.key
                        text: modelData.label
                        onTriggered: state_.setSort(modelData.key)
                        contentItem: RowLayout {
                            spacing: 1.5 * Theme.unit
                            Icon {
                                name: modelData.icon
                                size: 2.5 * Theme.unit
                                color: current ? Theme.primary : Theme.muted
                            }
                            Label {
                                Layout.fillWidth: true
                                text: modelData.label
                                color: current ? Theme.primary : Theme.textOnSurface
                                font.weight: current ? Font.Bold : Font.Normal
                            }
                            Icon {
                                visible: current
                                name: state_.ascending ? "arrow_upward" : "arrow_downward"
                                size: 2 * Theme.unit
                                color: Theme.primary
                            }
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ItemDelegate {
            objectName: "sortStrip"
            Layout.fillWidth: true
            Accessible.name: "Saralash: " + state_.sortLabel
            onClicked: state_.reverse()
            contentItem: RowLayout {
                spacing: Theme.unit
                Icon {
                    name: state_.sortIcon
                    size: 2.25 * Theme.unit
                    color: Theme.primary
                }
                Label {
                    objectName: "sortStripText"
                    Layout.fillWidth: true
                    text: "Saralash: " + state_.sortLabel
                    elide: Text.ElideRight
                }
                Icon {
                    name: state_.ascending ? "arrow_upward" : "arrow_downward"
                    size: 2.25 * Theme.unit
                    color: Theme.primary
                }
            }
        }

        TextField {
            id: search
            objectName: "salesSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            placeholderText: "Qidirish: chek №, mahsulot, mijoz, sotuvchi..."
            Accessible.name: "Qidirish"
            leftPadding: 5 * Theme.unit
            rightPadding: 5 * Theme.unit
            onTextEdited: state_.search(text)
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 1.5 * Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.muted
            }
            ToolButton {
                objectName: "clearSearch"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: search.text !== ""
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

        ListView {
            objectName: "pointChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 5.5 * Theme.unit
            visible: state_.points.length > 1
            orientation: ListView.Horizontal
            spacing: Theme.unit
            leftMargin: Theme.unit
            rightMargin: Theme.unit
            clip: true
            model: [{ "id": "", "name": "Barcha omborlar" }].concat(state_.points)
            delegate: Chip {
                required property var modelData
                y: (ListView.view.height - height) / 2
                objectName: "pointChip"
                text: modelData.name
                checked: modelData.id === state_.pointFilter
                onClicked: state_.choosePoint(modelData.id)
            }
        }

        ItemDelegate {
            objectName: "rangeStrip"
            Layout.fillWidth: true
            visible: state_.rangeSet
            Accessible.name: state_.rangeText
            onClicked: state_.pickRange()
            contentItem: RowLayout {
                spacing: Theme.unit
                Icon {
                    name: "date_range"
                    size: 2.25 * Theme.unit
                    color: Theme.primary
                }
                Label {
                    objectName: "rangeText"
                    Layout.fillWidth: true
                    text: state_.rangeText
                    color: Theme.primary
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "clearRange"
                    Accessible.name: "Oraliqni olib tashlash"
                    onClicked: state_.clearRange()
                    Icon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 2.25 * Theme.unit
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "salesState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "Chek topilmadi"
            }
            ListView {
                id: list
                objectName: "salesList"
                anchors.fill: parent
                visible: !state_.loading && state_.rows.count > 0
                clip: true
                model: state_.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: if (visible && contentHeight > 0)
                                       state_.scrolled(originY + contentHeight - contentY - height)
                delegate: SaleRowDelegate {
                    width: list.width
                    divider: index < list.count - 1
                    onTapped: state_.open(index)
                }
                footer: Item {
                    width: list.width
                    height: state_.hasMore ? 6 * Theme.unit : 0
                    visible: state_.hasMore
                    BusyIndicator {
                        objectName: "moreIndicator"
                        anchors.centerIn: parent
                        width: 2.75 * Theme.unit
                        height: 2.75 * Theme.unit
                        running: parent.visible
                    }
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }

        SalesSummaryBar {
            Layout.fillWidth: true
            visible: state_.hasSummary
            screen: state_
        }
    }
}
