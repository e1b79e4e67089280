import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Salary

// The salary payments made to one employee, read once as it opens.
BottomSheet {
    id: sheet

    property string userId
    property string name

    objectName: "salaryHistorySheet"
    snapFractions: [0.6, 0.9]

    SalaryHistoryState {
        id: history
        userId: sheet.userId
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 2 * Theme.unit
        Layout.rightMargin: 2 * Theme.unit
        Layout.bottomMargin: Theme.unit
        spacing: Theme.unit
        TextLabel {
            objectName: "historyTitle"
            Layout.fillWidth: true
            text: sheet.name + " — to'lovlar tarixi"
            elide: Text.ElideRight
            font.bold: true
            font.pixelSize: Theme.subtitleSize
            color: Theme.textOnSurface
        }
        TextLabel {
            objectName: "historyTotal"
            text: history.total
            font.weight: Font.DemiBold
            color: Theme.textOnSurface
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Theme.hairline
        color: Theme.divider
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        StateView {
            objectName: "historyState"
            anchors.centerIn: parent
            width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
            source: history
            emptyText: "Hali to'lov bo'lmagan"
        }

        ListView {
            id: list
            objectName: "historyList"
            anchors.fill: parent
            visible: history.status === "ready"
            clip: true
            model: history.rows
            ScrollBar.vertical: ScrollBar {}

            delegate: ItemDelegate {
                id: row

                required property string amount
                required property string subtitle

                objectName: "historyRow"
                width: list.width
                enabled: false
                leftPadding: 2 * Theme.unit
                rightPadding: 2 * Theme.unit
                Accessible.name: amount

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
                        color: Theme.tint(Theme.gain, 0.15)
                        Icon {
                            anchors.centerIn: parent
                            name: "payments"
                            size: 2.75 * Theme.unit
                            color: Theme.gain
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.lineGap
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.amount
                            font.weight: Font.DemiBold
                            color: Theme.textOnSurface
                        }
                        TextLabel {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: row.subtitle
                            elide: Text.ElideRight
                            color: Theme.muted
                        }
                    }
                }
            }
        }
    }
}
