import QtQuick
import Dorvexa.Ui

// A conversation's or colleague's avatar with its online dot: the picture
// when there is a link, else a group icon for a group, else the name's
// first letter ("?" for none).
Item {
    id: avatar

    property string name
    property string source
    property bool isGroup: false
    property bool online: false

    implicitWidth: 5 * Theme.unit
    implicitHeight: 5 * Theme.unit
    Accessible.ignored: true

    Avatar {
        anchors.fill: parent
        size: parent.width
        name: avatar.name
        source: avatar.source
        initial: avatar.isGroup && avatar.source === "" ? "" : Avatars.initial(avatar.name)
    }
    Icon {
        objectName: "groupIcon"
        anchors.centerIn: parent
        visible: avatar.isGroup && avatar.source === ""
        name: "group"
        size: 2.75 * Theme.unit
        color: Theme.primary
    }
    // The 13 px status dot over the lower right corner.
    Rectangle {
        objectName: "onlineDot"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 13
        height: 13
        radius: width / 2
        color: avatar.online ? Theme.primary : Theme.surface
        border.width: 2
        border.color: avatar.online ? Theme.textOnPrimary : Theme.placeholderIcon
    }
}
