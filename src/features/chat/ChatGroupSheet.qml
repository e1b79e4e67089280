import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// "Guruh": the members for everyone, renaming and adding members for the
// owner, leaving for all. Closes with { action: "rename", name },
// { action: "add" } or { action: "leave" }.
BottomSheet {
    id: sheet

    property bool isOwner: false
    property string name
    // [{ name, isOwner }] in the server's order.
    property var members: []

    objectName: "chatGroupSheet"
    snapFractions: []

    TextLabel {
        objectName: "groupHeading"
        Layout.leftMargin: Theme.pagePadding
        text: "Guruh"
        font.pixelSize: Theme.headingSize
        font.weight: Font.Bold
    }
    RowLayout {
        objectName: "renameRow"
        visible: sheet.isOwner
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        spacing: Theme.unit
        FormField {
            objectName: "groupNameField"
            Layout.fillWidth: true
            label: "Guruh nomi"
            text: sheet.name
            onEdited: text => sheet.name = text
        }
        FilledButton {
            objectName: "saveNameButton"
            text: "Saqlash"
            onClicked: sheet.close({ "action": "rename", "name": sheet.name.trim() })
        }
    }
    TextLabel {
        objectName: "membersHeading"
        Layout.leftMargin: Theme.pagePadding
        text: "A'zolar (" + sheet.members.length + ")"
        font.weight: Font.DemiBold
    }
    ListView {
        objectName: "memberList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 40 * Theme.unit)
        clip: true
        model: sheet.members
        delegate: ListRow {
            required property var modelData
            required property int index

            objectName: "member_" + index
            iconName: "person"
            title: modelData.name
            topPadding: Theme.unit
            bottomPadding: Theme.unit
            TextLabel {
                objectName: "ownerMark"
                visible: modelData.isOwner === true
                text: "egasi"
                color: Theme.placeholderIcon
                font.pixelSize: Theme.tinySize + 1
            }
        }
    }
    Divider {}
    ListRow {
        objectName: "addMembersRow"
        visible: sheet.isOwner
        iconName: "person_add"
        iconColor: Theme.accentBlue
        title: "A'zo qo'shish"
        onClicked: sheet.close({ "action": "add" })
    }
    ListRow {
        objectName: "leaveGroupRow"
        iconName: "exit_to_app"
        iconColor: Theme.error
        title: "Guruhdan chiqish"
        onClicked: sheet.close({ "action": "leave" })
    }
}
