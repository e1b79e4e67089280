import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.Ui

// Shows the Snackbar service's current message at the bottom of what it
// fills; only the message itself takes clicks.
Item {
    id: host

    // Made with a message already up: it fades in from nothing all the same.
    property bool made: false
    Component.onCompleted: made = true

    Pane {
        objectName: "snackBar"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.pagePadding
        width: Math.min(parent.width - 32, 672, Math.max(344, implicitWidth))
        padding: Theme.pagePadding
        opacity: host.made && Snackbar.shown ? 1 : 0
        visible: opacity > 0
        // Drawn against the theme: light text on dark, dark text on light.
        Material.theme: Theme.dark ? Material.Light : Material.Dark

        background: Rectangle {
            color: Theme.inverseSurface
            radius: 4
        }

        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }

        TextLabel {
            objectName: "snackText"
            width: parent.width
            text: Snackbar.text
            wrapMode: Text.Wrap
            Accessible.role: Accessible.AlertMessage
        }
    }
}
