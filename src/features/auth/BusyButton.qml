import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The full-width filled button of the sign-in forms: while busy its label
// gives way to a small spinner and it cannot be pressed.
Button {
    id: button
    property string label
    property bool busy: false

    Layout.fillWidth: true
    highlighted: true
    enabled: !busy
    text: busy ? "" : label
    Accessible.name: label

    BusyIndicator {
        objectName: "spinner"
        anchors.centerIn: parent
        width: 24
        height: 24
        running: button.busy
        visible: running
    }
}
