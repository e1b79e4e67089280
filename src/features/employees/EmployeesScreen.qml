import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Employees

// The organisation's users: role, presence, the salary still owed; a row
// opens its edit dialog, "Xodim" adds one.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "employeesScreen"

    EmployeesScreenState {
        id: state_
    }

    header: AppBar {
        title: "Xodimlar"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    StateView {
        objectName: "employeesState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        // An empty list shows nothing else.
        empty: false
    }

    ListView {
        id: list
        objectName: "employeesList"
        anchors.fill: parent
        visible: state_.status === "ready" || state_.status === "empty"
        clip: true
        model: state_.rows
        bottomMargin: 10 * Theme.unit
        ScrollBar.vertical: ScrollBar {}

        delegate: EmployeeDelegate {
            width: list.width
            onClicked: state_.edit(index)
        }
    }

    PullToRefresh {
        target: list
        onRefresh: state_.reload()
    }

    FloatingButton {
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "Xodim"
        iconName: "person_add"
        onClicked: state_.add()
    }
}
