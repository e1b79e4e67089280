import QtQuick
import Dorvexa.Chat
import Dorvexa.Ui

// A round video note: not played here, a tap opens its link. The ring
// around it never fills.
Item {
    id: note

    property string url
    property var durationMs
    property real size: 160
    readonly property real duration: typeof durationMs === "number" ? durationMs : 0

    signal opened(string url)

    objectName: "videoNoteBubble"
    width: size + 10
    height: size + 26
    Accessible.role: Accessible.Button
    Accessible.name: "Video"

    Item {
        id: square
        anchors.horizontalCenter: parent.horizontalCenter
        width: note.size + 8
        height: width

        Rectangle {
            objectName: "noteRing"
            readonly property real value: 0
            anchors.centerIn: parent
            width: note.size + 6
            height: width
            radius: width / 2
            color: "transparent"
            border.width: 3
            border.color: Theme.tint(Theme.shade, 0.12)
        }
        Rectangle {
            anchors.centerIn: parent
            width: note.size
            height: width
            radius: width / 2
            color: Theme.tint(Theme.shade, 0.87)
            Icon {
                anchors.centerIn: parent
                name: "play_circle_outline"
                size: 48
                color: Theme.textOnPrimary
            }
        }
    }
    Row {
        anchors.top: square.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.lineGap
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "videocam"
            size: 12
            color: Theme.placeholderIcon
        }
        TextLabel {
            objectName: "noteDuration"
            anchors.verticalCenter: parent.verticalCenter
            visible: note.duration > 0
            text: note.duration > 0 ? ChatClock.text(note.duration) : ""
            color: Theme.placeholderIcon
            font.pixelSize: Theme.tinySize + 1
        }
    }
    TapHandler {
        onTapped: note.opened(note.url)
    }
}
