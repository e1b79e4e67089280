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

        AppBarAction {
            objectName: "refreshButton"
            enabled: !state_.loading
            label: "Yangilash"
            iconName: "refresh"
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

        Rectangle {
            objectName: "totalBand"
            Layout.fillWidth: true
            visible: state_.total !== ""
            implicitHeight: totalColumn.implicitHeight + 4 * Theme.unit
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.accentRed }
                GradientStop { position: 1; color: Theme.loss }
            }
            ColumnLayout {
                id: totalColumn
                anchors.centerIn: parent
                spacing: Theme.lineGap
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Davr xarajati"
                    color: Theme.textOnHero
                }
                TextLabel {
                    objectName: "totalText"
                    Layout.alignment: Qt.AlignHCenter
                    text: state_.total
                    color: Theme.textOnHero
                    font.pixelSize: Theme.headlineSize
                    font.bold: true
                }
            }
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

                delegate: ItemDelegate {
                    id: row

                    required property string title
                    required property string subtitle
                    required property string amount

                    objectName: "expenseRow"
                    width: list.width
                    enabled: false
                    topPadding: 1.5 * Theme.unit
                    bottomPadding: 1.5 * Theme.unit
                    leftPadding: 2 * Theme.unit
                    rightPadding: 2 * Theme.unit
                    Accessible.name: title

                    background: Rectangle {
                        color: "transparent"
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
                            color: Theme.tint(Theme.error, 0.12)
                            Icon {
                                anchors.centerIn: parent
                                name: "arrow_upward"
                                size: 2.75 * Theme.unit
                                color: Theme.error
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
                                Layout.fillWidth: true
                                text: row.subtitle
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.muted
                            }
                        }
                        TextLabel {
                            text: row.amount
                            font.bold: true
                            color: Theme.error
                        }
                    }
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
