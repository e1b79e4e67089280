import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Tasks
import Dorvexa.Ui

// A new task, or one to change. Closes with true once the server took it;
// dismissed, it drops what was typed.
BottomSheet {
    id: sheet

    property var task
    readonly property alias editorState: editor

    objectName: "taskEditorSheet"
    snapFractions: []
    title: editor.heading

    TaskEditorState {
        id: editor
        task: sheet.task
        onSaved: sheet.close(true)
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        spacing: Theme.gap

        FormField {
            id: titleField
            objectName: "taskTitleField"
            Layout.fillWidth: true
            label: "Sarlavha *"
            text: editor.title
            onEdited: text => editor.setTitle(text)
            Component.onCompleted: if (editor.isNew) forceActiveFocus()
        }
        FormField {
            objectName: "taskDescField"
            Layout.fillWidth: true
            label: "Tavsif"
            kind: "multiline"
            text: editor.description
            onEdited: text => editor.setDescription(text)
        }
        // The two choices side by side, so the sheet fits a short window.
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.pagePadding
            ChoiceField {
                objectName: "taskPriority"
                Layout.preferredWidth: 1
                label: "Muhimlik"
                model: editor.priorityLabels
                currentIndex: editor.priorityIndex
                onActivated: index => editor.setPriorityIndex(index)
            }
            ChoiceField {
                objectName: "taskStatus"
                Layout.preferredWidth: 1
                visible: !editor.isNew
                label: "Holat"
                model: editor.statusLabels
                currentIndex: editor.statusIndex
                onActivated: index => editor.setStatusIndex(index)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit
            IconLabelButton {
                objectName: "taskDue"
                outlined: true
                iconName: "event"
                text: editor.dueText
                onClicked: editor.pickDue()
            }
            AppBarAction {
                objectName: "clearDue"
                visible: editor.hasDue
                label: "Muddatni olib tashlash"
                iconName: "close"
                onClicked: editor.clearDue()
            }
            Item {
                Layout.fillWidth: true
            }
        }
        IconLabelButton {
            objectName: "taskCounterparty"
            visible: editor.isNew
            outlined: true
            iconName: "person"
            text: editor.counterpartyText
            onClicked: editor.pickCounterparty()
        }
        FilledButton {
            objectName: "saveTask"
            Layout.fillWidth: true
            Layout.topMargin: Theme.unit
            text: "Saqlash"
            busy: editor.saving
            onClicked: editor.save()
        }
    }
}
