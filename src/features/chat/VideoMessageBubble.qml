import QtQuick
import Dorvexa.Ui

// A video's placeholder; a tap opens its link in the system's player or
// browser.
Rectangle {
    id: video

    property string url

    signal opened(string url)

    objectName: "videoBubble"
    width: 220
    height: 140
    radius: 10
    color: Theme.tint(Theme.shade, 0.87)
    Accessible.role: Accessible.Button
    Accessible.name: "Video"

    Icon {
        anchors.centerIn: parent
        name: "play_circle_outline"
        size: 48
        color: Theme.textOnPrimary
    }
    TapHandler {
        onTapped: video.opened(video.url)
    }
}
