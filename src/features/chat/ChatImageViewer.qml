import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.Ui

// A picture full page on black: pinch or the wheel zooms, dragging pans.
Page {
    id: page

    property string source

    objectName: "chatImageViewer"
    background: Rectangle {
        color: Theme.shade
    }

    header: ToolBar {
        Material.background: Theme.shade
        Material.foreground: Theme.textOnPrimary
        Material.elevation: 0
        AppBarAction {
            objectName: "backButton"
            label: "Orqaga"
            iconName: "arrow_back"
            onClicked: Navigator.maybePop()
        }
    }

    Item {
        id: stage
        anchors.fill: parent
        clip: true

        Image {
            id: picture
            objectName: "viewerImage"
            x: (stage.width - width) / 2
            y: (stage.height - height) / 2
            width: stage.width
            height: stage.height
            fillMode: Image.PreserveAspectFit
            source: page.source
            asynchronous: true
            transformOrigin: Item.Center
        }
        PinchHandler {
            target: picture
            minimumScale: 1
            maximumScale: 8
        }
        DragHandler {
            target: picture
        }
        WheelHandler {
            target: picture
            property: "scale"
            orientation: Qt.Vertical
        }
    }
}
