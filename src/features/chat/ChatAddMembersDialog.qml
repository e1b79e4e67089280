import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// "A'zo qo'shish": colleagues not yet in the group; closes with the ids in
// the order they were ticked on "Qo'shish", with nothing on "Bekor".
DialogFrame {
    id: dialog

    // [{ id, name }] in the server's order.
    property var people: []
    property var picked: []

    function toggle(id, on) {
        const next = picked.filter(p => p !== id);
        if (on)
            next.push(id);
        picked = next;
    }

    objectName: "chatAddMembersDialog"
    title: "A'zo qo'shish"
    contentWidth: 320 - 2 * padding

    ListView {
        objectName: "candidateList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 40 * Theme.unit)
        clip: true
        model: dialog.people
        ScrollBar.vertical: ScrollBar {}
        delegate: CheckDelegate {
            required property var modelData

            objectName: "candidate_" + modelData.id
            width: ListView.view.width
            text: modelData.name
            checked: dialog.picked.indexOf(modelData.id) >= 0
            topPadding: Theme.unit
            bottomPadding: Theme.unit
            Accessible.name: text
            onToggled: dialog.toggle(modelData.id, checked)
        }
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop()
        },
        FilledButton {
            objectName: "addButton"
            text: "Qo'shish"
            focus: true
            onClicked: Navigator.pop(dialog.picked)
        }
    ]
}
