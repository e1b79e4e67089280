import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Cash

// The expenses of a period with their total; new expenses.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "expensesScreen"

    ExpensesScreenState {
        id: state_
    }

    header: AppBar {
        title: "Xarajatlar"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DateRangeBar {
            objectName: "expensesRange"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            current: state_.range
            onChanged: range => state_.setRange(range)
        }

        TotalBand {
            caption: "Davr xarajati"
            total: state_.total
            topColor: Theme.accentRed
            bottomColor: Theme.loss
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "expensesState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "Bu davrda xarajat yo'q"
            }

            ListView {
                id: list
                objectName: "expensesList"
                anchors.fill: parent
                visible: state_.status === "ready"
                clip: true
                model: state_.rows
                bottomMargin: 10 * Theme.unit
                ScrollBar.vertical: ScrollBar {}

                delegate: FigureRow {
                    required title
                    required subtitle
                    required property string amount

                    objectName: "expenseRow"
                    iconName: "arrow_upward"
                    tone: Theme.error
                    wash: 0.12
                    figure: amount
                    figureColor: Theme.error
                }
            }

            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }

            FilledButton {
                objectName: "addExpenseButton"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 2 * Theme.unit
                iconName: "add"
                text: "Xarajat"
                danger: true
                onClicked: state_.add()
            }
        }
    }
}
