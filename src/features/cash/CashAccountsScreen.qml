import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Cash

// The cash desks and bank accounts with their balances; money in and out.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "cashAccountsScreen"

    CashAccountsScreenState {
        id: state_
    }

    header: AppBar {
        title: "Kassa hisoblari"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TotalBand {
            caption: "Jami mablag'"
            total: state_.total
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "cashAccountsState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                emptyText: "Kassa hisobi yo'q"
            }

            ListView {
                id: list
                objectName: "cashAccountsList"
                anchors.fill: parent
                visible: state_.status === "ready"
                clip: true
                model: state_.rows
                ScrollBar.vertical: ScrollBar {}

                delegate: FigureRow {
                    required title
                    required subtitle
                    required iconName
                    required property string balance
                    required property bool negative

                    objectName: "cashAccountRow"
                    tone: Theme.info
                    figure: balance
                    figureColor: negative ? Theme.error : Theme.textOnSurface
                }
            }

            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 2 * Theme.unit
            spacing: 2 * Theme.unit
            FilledButton {
                objectName: "incomeButton"
                iconName: "add"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Kirim"
                enabled: state_.canRecord
                fill: Theme.success
                textOnFill: Theme.textOnSuccess
                onClicked: state_.record(true)
            }
            FilledButton {
                objectName: "expenseButton"
                iconName: "remove"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "Chiqim"
                enabled: state_.canRecord
                danger: true
                onClicked: state_.record(false)
            }
        }
    }
}
