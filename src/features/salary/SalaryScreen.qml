import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Salary

// Each salaried employee's accruals, payments and balance.
Page {
    id: page

    readonly property alias screenState: state_

    component Figure: ColumnLayout {
        property string label
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Theme.lineGap
        TextLabel {
            text: parent.label
            color: Theme.muted
            font.pixelSize: Theme.captionSize
        }
        TextLabel {
            text: parent.value
            font.weight: Font.DemiBold
            color: Theme.textOnSurface
        }
    }

    objectName: "salaryScreen"

    SalaryScreenState {
        id: state_
    }

    header: AppBar {
        title: "Maosh (ish haqi)"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    StateView {
        objectName: "salaryState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        emptyText: "Maoshli xodim yo'q"
    }

    ListView {
        id: list
        objectName: "salaryList"
        anchors.fill: parent
        anchors.margins: Theme.sheetInset
        visible: state_.status === "ready"
        clip: true
        spacing: Theme.gap
        model: state_.rows
        ScrollBar.vertical: ScrollBar {}

        delegate: Pane {
            id: card

            required property int index
            required property string name
            required property string modeLabel
            required property bool warehouseMode
            required property string today
            required property string accruedLabel
            required property string accrued
            required property string paid
            required property string balance
            required property bool owed

            readonly property color modeTone: warehouseMode ? Theme.accentTeal : Theme.muted

            objectName: "salaryCard"
            width: list.width
            padding: 2 * Theme.unit
            Material.elevation: 1
            background: Rectangle {
                color: Theme.surface
                radius: Theme.radius
                border.color: Theme.divider
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: Theme.unit

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.unit
                    TextLabel {
                        Layout.fillWidth: true
                        text: card.name
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: Theme.subtitleSize
                        color: Theme.textOnSurface
                    }
                    Rectangle {
                        implicitWidth: modeText.implicitWidth + 2 * Theme.unit
                        implicitHeight: modeText.implicitHeight + Theme.unit
                        radius: 6
                        color: Theme.tint(card.modeTone, 0.12)
                        TextLabel {
                            id: modeText
                            objectName: "modeLabel"
                            anchors.centerIn: parent
                            text: card.modeLabel
                            color: card.modeTone
                            font.pixelSize: Theme.captionSize
                            font.weight: Font.DemiBold
                        }
                    }
                    AppBarAction {
                        objectName: "historyButton"
                        label: "To'lovlar tarixi"
                        iconName: "history"
                        iconSize: 22
                        iconColor: Theme.muted
                        onClicked: state_.showHistory(card.index)
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.unit
                    Figure {
                        visible: card.warehouseMode
                        label: "Bugun"
                        value: card.today
                    }
                    Figure {
                        label: card.accruedLabel
                        value: card.accrued
                    }
                    Figure {
                        label: "Berilgan"
                        value: card.paid
                    }
                }
                Divider {}
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 2 * Theme.unit
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap
                        TextLabel {
                            text: "Qoldiq"
                            color: Theme.muted
                            font.pixelSize: Theme.captionSize
                        }
                        TextLabel {
                            objectName: "balanceText"
                            text: card.balance
                            font.bold: true
                            font.pixelSize: Theme.titleSize
                            color: card.owed ? Theme.gain : Theme.muted
                        }
                    }
                    FilledButton {
                        objectName: "payButton"
                        iconName: "payments"
                        text: "Maosh berish"
                        onClicked: state_.pay(card.index)
                    }
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: state_.reload()
    }
}
