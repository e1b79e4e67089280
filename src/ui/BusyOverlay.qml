import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Covers its parent while `running`: a dim layer that takes every click,
// wheel and key but Escape, a spinner and an optional text. Put it over a
// page's content, not its header, so the app bar stays live.
Rectangle {
    id: overlay

    property bool running: false
    property string text
    // How dark the layer is, 0 (clear) to 1.
    property real dim: 0.32

    objectName: "busyOverlay"
    anchors.fill: parent
    z: 100
    visible: running
    color: Theme.tint(Theme.shade, dim)
    Accessible.role: Accessible.Indicator
    Accessible.name: text !== "" ? text : "Kuting"

    onRunningChanged: if (running) keyTrap.forceActiveFocus()

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: keyTrap
        Keys.onPressed: event => event.accepted = event.key !== Qt.Key_Escape
    }

    Pane {
        anchors.centerIn: parent
        padding: 3 * Theme.unit
        background: Rectangle {
            color: Theme.surface
            radius: Theme.radius
        }

        ColumnLayout {
            spacing: 2 * Theme.unit

            BusyIndicator {
                objectName: "busySpinner"
                Layout.alignment: Qt.AlignHCenter
                running: overlay.running
            }
            TextLabel {
                objectName: "busyText"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 40 * Theme.unit
                visible: text !== ""
                text: overlay.text
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
