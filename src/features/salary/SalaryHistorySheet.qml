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

    Divider {}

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

            delegate: FigureRow {
                required property string amount
                required subtitle

                objectName: "historyRow"
                iconName: "payments"
                tone: Theme.gain
                title: amount
                titleSize: Theme.bodySize
                titleWeight: Font.DemiBold
            }
        }
    }
}
