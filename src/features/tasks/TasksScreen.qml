import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Tasks
import Dorvexa.Ui

// The fifth tab: the organisation's tasks, filtered by a chip and a search
// over what is loaded, with the done box, swipe to delete and the editor.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "tasksScreen"

    TasksScreenState {
        id: state_
    }

    header: AppBar {
        title: "Vazifalar"
        centerTitle: true
        AppBarAction {
            objectName: "refreshTasks"
            label: "Yangilash"
            iconName: "refresh"
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SearchField {
            objectName: "tasksSearch"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.pagePadding
            Layout.rightMargin: Theme.pagePadding
            Layout.topMargin: Theme.gap
            placeholderText: "Qidirish"
            Accessible.name: "Qidirish"
            text: state_.search
            onTextChanged: if (text !== state_.search) state_.setSearch(text)
        }

        FilterChips {
            Layout.leftMargin: Theme.pagePadding
            Layout.topMargin: Theme.gap
            Layout.bottomMargin: Theme.gap
            options: [
                { "label": "Faol", "value": "active" },
                { "label": "Hammasi", "value": "all" },
                { "label": "Bajarilgan", "value": "done" }
            ]
            current: state_.filter
            namePrefix: "tasksChip_"
            onPicked: value => state_.setFilter(value)
        }

        Divider {}

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                objectName: "tasksState"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                source: state_
                empty: false
            }
            EmptyState {
                objectName: "tasksEmpty"
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                visible: state_.status === "empty"
                iconName: "assignment"
                title: state_.emptyText
                message: "«Vazifa» tugmasi bilan qo'shing"
            }
            ListView {
                id: list
                objectName: "tasksList"
                anchors.fill: parent
                visible: state_.status === "ready"
                clip: true
                model: state_.rows
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                delegate: TaskRowDelegate {
                    width: list.width
                    divider: index < list.count - 1
                    onToggled: state_.toggleDone(index)
                    onOpened: state_.openEditor(index)
                    onDeleteAsked: state_.remove(index)
                }
                footer: Item {
                    width: list.width
                    height: 10 * Theme.unit
                }
            }
            PullToRefresh {
                target: list
                onRefresh: state_.reload()
            }
        }
    }

    FloatingButton {
        objectName: "newTask"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "Vazifa"
        iconName: "add"
        onClicked: state_.openEditor(-1)
    }
}
