import QtQuick
import Dorvexa.Ui

// A square product picture of `size`: the image at `imageUrl` (a server path
// or URL, or null) cropped to fill, with rounded corners; a grey placeholder
// with an inventory icon when there is no address or the image cannot load.
Item {
    id: thumb

    property var imageUrl: null
    property real size: 42

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        visible: !picture.ready
        radius: 6
        color: Theme.placeholderSurface

        Icon {
            anchors.centerIn: parent
            name: "inventory_2"
            size: thumb.size / 2
            color: Theme.placeholderIcon
        }
    }

    RoundedImage {
        id: picture
        anchors.fill: parent
        radius: 6
        source: Media.imageUrl(thumb.imageUrl)
    }
}
