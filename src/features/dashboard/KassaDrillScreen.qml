import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Dashboard

// "Kassa": the registers' cash operations of a period with their totals,
// and the ways on to the shifts, the Z-report and the period's sales.
Page {
    id: page

    property var range
    readonly property alias screenState: state_

    objectName: "kassaDrillScreen"

    KassaDrillScreenState {
        id: state_
        initialRange: page.range
    }

    header: AppBar {
        title: "Kassa"
        backVisible: true
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DateRangeBar {
            objectName: "kassaRange"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            current: state_.range
            onChanged: range => state_.setRange(range)
        }

        RowLayout {
            objectName: "kassaSummary"
            Layout.fillWidth: true
            // Totals only of operations read; a failed read shows none.
            visible: state_.shown
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            Layout.topMargin: Theme.unit
            Layout.bottomMargin: Theme.unit
            spacing: Theme.unit

            KassaTotal {
                objectName: "totalIn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Kirim"
                value: state_.inText
                tone: Theme.success
            }
            KassaTotal {
                objectName: "totalOut"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Chiqim"
                value: state_.outText
                tone: Theme.error
            }
            KassaTotal {
                objectName: "totalNet"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: "Sof"
                value: state_.netText
                tone: Theme.indigo
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: actions.implicitHeight
            Layout.bottomMargin: Theme.unit
            contentWidth: actions.implicitWidth + 4 * Theme.unit
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: actions
                x: 2 * Theme.unit
                spacing: Theme.unit
                IconLabelButton {
                    objectName: "shiftsButton"
                    text: "Smenalar"
                    iconName: "point_of_sale"
                    outlined: true
                    onClicked: state_.openShifts()
                }
                IconLabelButton {
                    objectName: "zReportButton"
                    text: "Z-hisobot"
                    iconName: "summarize"
                    outlined: true
                    onClicked: state_.openZReport()
                }
                IconLabelButton {
                    objectName: "salesButton"
                    text: "Savdolar"
                    iconName: "receipt_long"
                    outlined: true
                    onClicked: state_.openSales()
                }
            }
        }

        Divider {}

        SortBar {
            objectName: "kassaSort"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.unit
            Layout.rightMargin: Theme.unit
            options: state_.sortOptions
            value: state_.sortKey
            ascending: state_.ascending
            onChanged: (key, asc) => state_.setSort(key, asc)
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
                emptyText: "Kassa harakati topilmadi"
                onRetry: state_.setRange(state_.range)
            }

            ListView {
                id: list
                objectName: "kassaList"
                anchors.fill: parent
                // Only a list with rows can be pulled.
                visible: !state_.loading && state_.error === "" && state_.rows.count > 0
                clip: true
                model: state_.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: CashOpDelegate {
                    width: list.width
                    divider: index < list.count - 1
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }
}
