import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.Ui

// Shows the Snackbar service's current message at the bottom of the window.
Pane {
    id: bar

    objectName: "snackBar"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: Theme.pagePadding
    width: Math.min(parent.width - 32, 672, Math.max(344, implicitWidth))
    padding: Theme.pagePadding
    opacity: Snackbar.shown ? 1 : 0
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
