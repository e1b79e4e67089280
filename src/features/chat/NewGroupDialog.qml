import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// "Yangi guruh": a name and the colleagues ticked in order. Closes with
// { name, memberIds } on "Yaratish" or Enter in the name, with nothing
// otherwise; the page decides what an empty choice means.
DialogFrame {
    id: dialog

    // [{ id, name }] as the staff list was loaded.
    property var people: []
    property string name
    property var picked: []

    function toggle(id, on) {
        const next = picked.filter(p => p !== id);
        if (on)
            next.push(id);
        picked = next;
    }
    function confirm() {
        Navigator.pop({ "name": name, "memberIds": picked });
    }

    objectName: "newGroupDialog"
    title: "Yangi guruh"
    contentWidth: 45 * Theme.unit

    FormField {
        objectName: "groupNameField"
        Layout.fillWidth: true
        focus: true
        label: "Guruh nomi"
        text: dialog.name
        onEdited: text => dialog.name = text
        onAccepted: dialog.confirm()
    }
    ListView {
        objectName: "memberList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 40 * Theme.unit)
        clip: true
        model: dialog.people
        ScrollBar.vertical: ScrollBar {}
        delegate: CheckDelegate {
            required property var modelData

            objectName: "member_" + modelData.id
            width: ListView.view.width
            text: modelData.name
            checked: dialog.picked.indexOf(modelData.id) >= 0
            Accessible.name: text
            onToggled: dialog.toggle(modelData.id, checked)
        }
    }

    confirmLabel: "Yaratish"
    confirmName: "createButton"
    onConfirmed: dialog.confirm()
}
