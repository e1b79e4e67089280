import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui
import Dorvexa.Counterparties

// A new task of a counterparty: title, priority and due day; closes with
// the title and priority on "Qo'shish" (the day stays with the page's
// state), with false on "Bekor".
DialogFrame {
    id: dialog

    property string taskTitle
    property string priority: "NORMAL"
    // The page's state: it picks and keeps the due day.
    property CounterpartyDetailScreenState host

    readonly property var priorities: [
        { "value": "LOW", "text": "Past" },
        { "value": "NORMAL", "text": "Oddiy" },
        { "value": "HIGH", "text": "Yuqori" },
        { "value": "URGENT", "text": "Shoshilinch" }
    ]

    objectName: "taskDialog"

    function confirm() {
        Navigator.pop({ "title": titleField.text, "priority": dialog.priority });
    }

    FormField {
        id: titleField
        objectName: "taskTitleField"
        label: "Sarlavha *"
        text: dialog.taskTitle
        onEdited: text => dialog.taskTitle = text
        focus: true
        Component.onCompleted: forceActiveFocus()
    }
    ChoiceField {
        objectName: "priorityField"
        label: "Muhimlik"
        model: dialog.priorities
        textRole: "text"
        valueRole: "value"
        currentIndex: Math.max(0, dialog.priorities.findIndex(p => p.value === dialog.priority))
        onChosen: value => dialog.priority = value
    }
    RowLayout {
        spacing: Theme.unit
        IconLabelButton {
            objectName: "dueButton"
            outlined: true
            iconName: "calendar_today"
            text: dialog.host ? dialog.host.taskDueText : "Muddat"
            font.capitalization: Font.MixedCase
            onClicked: if (dialog.host) dialog.host.pickTaskDue()
        }
        AppBarAction {
            objectName: "clearDue"
            visible: dialog.host !== null && dialog.host.hasTaskDue
            label: "Muddatni olib tashlash"
            iconName: "close"
            onClicked: dialog.host.clearTaskDue()
        }
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: Navigator.pop(false)
        },
        FilledButton {
            objectName: "confirmButton"
            text: "Qo'shish"
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: dialog.confirm()
        }
    ]
}
