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

        Rectangle {
            objectName: "totalBand"
            Layout.fillWidth: true
            visible: state_.total !== ""
            implicitHeight: totalColumn.implicitHeight + 4 * Theme.unit
            gradient: Gradient {
                GradientStop { position: 0; color: Theme.heroTop }
                GradientStop { position: 1; color: Theme.heroBottom }
            }
            ColumnLayout {
                id: totalColumn
                anchors.centerIn: parent
                spacing: Theme.lineGap
                TextLabel {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Jami mablag'"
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

                delegate: ItemDelegate {
                    id: row

                    required property string title
                    required property string subtitle
                    required property string iconName
                    required property string balance
                    required property bool negative

                    objectName: "cashAccountRow"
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
                            color: Theme.tint(Theme.info, 0.15)
                            Icon {
                                anchors.centerIn: parent
                                name: row.iconName
                                size: 2.75 * Theme.unit
                                color: Theme.info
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
                                color: Theme.muted
                            }
                        }
                        TextLabel {
                            objectName: "balanceText"
                            text: row.balance
                            font.bold: true
                            color: row.negative ? Theme.error : Theme.textOnSurface
                        }
                    }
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
