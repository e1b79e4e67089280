import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// A round avatar: the picture at `source` once it has loaded, else the first
// whole character of `name`, else "?". One colour rule: the letter in
// `foreground` on a circle of the same colour, faint. On a coloured header
// pass `foreground: Theme.textOnPrimary`.
Item {
    id: avatar

    property string source
    property string name
    // What shows without a picture; callers with their own rule set it.
    property string initial: Avatars.initial(name)
    property int size: 5 * Theme.unit
    property color foreground: Theme.primary
    readonly property bool ready: picture.ready

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.tint(avatar.foreground, Theme.dark ? 0.28 : 0.18)
        visible: !avatar.ready
    }
    TextLabel {
        objectName: "avatarLetter"
        anchors.centerIn: parent
        visible: !avatar.ready
        text: avatar.initial
        color: avatar.foreground
        font.pixelSize: Math.round(avatar.size * 0.4)
        font.weight: Font.Medium
    }
    RoundedImage {
        id: picture
        objectName: "avatarImage"
        anchors.fill: parent
        radius: width / 2
        source: avatar.source
    }
}
