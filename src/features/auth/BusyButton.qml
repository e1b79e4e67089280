import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The full-width filled button of the sign-in forms: while busy its label
// gives way to a small spinner and it cannot be pressed. It draws its own
// surface so that it shows on every scene-graph backend.
Button {
    id: button
    property string label
    property bool busy: false

    Layout.fillWidth: true
    enabled: !busy
    text: busy ? "" : label
    Accessible.name: label
    Material.foreground: Theme.textOnPrimary

    background: Rectangle {
        implicitHeight: 40
        radius: height / 2
        color: !button.enabled ? Theme.tint(Theme.muted, 0.3)
             : button.down ? Theme.pressedShade(Theme.primary)
             : button.hovered || button.visualFocus ? Theme.hoverShade(Theme.primary)
             : Theme.primary
    }

    // Made only while busy: the sign-in screen's first frame does without it.
    Loader {
        anchors.centerIn: parent
        active: button.busy
        sourceComponent: BusyIndicator {
            objectName: "spinner"
            width: 24
            height: 24
            Material.accent: Theme.textOnPrimary
        }
    }
}
