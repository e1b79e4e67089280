import QtQuick
import Dorvexa.Core
import Dorvexa.Ui

// A picture 200 px wide, cropped to its box; a grey broken-image box when it
// cannot load, nothing while it loads. A tap shows it full page.
Item {
    id: image

    property string url
    readonly property string link: Media.imageUrl(url) || url
    readonly property bool failed: probe.status === Image.Error

    objectName: "imageBubble"
    width: 200
    height: failed ? 120 : probe.status === Image.Ready && probe.implicitWidth > 0
                           ? Math.round(width * probe.implicitHeight / probe.implicitWidth) : 0
    Accessible.role: Accessible.Graphic
    Accessible.name: "Rasm"

    // Reads the picture's size; the rounded copy draws from the same cache.
    Image {
        id: probe
        objectName: "imageProbe"
        visible: false
        source: image.link
        asynchronous: true
    }
    RoundedImage {
        anchors.fill: parent
        visible: !image.failed
        radius: 10
        source: image.link
    }
    Rectangle {
        objectName: "brokenImage"
        anchors.fill: parent
        visible: image.failed
        radius: 10
        color: Theme.placeholderSurface
        Icon {
            anchors.centerIn: parent
            name: "broken_image"
            color: Theme.placeholderIcon
        }
    }
    TapHandler {
        onTapped: Navigator.push(Qt.resolvedUrl("ChatImageViewer.qml"), { "source": image.link })
    }
}
