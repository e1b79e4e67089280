import QtQuick
import QtQuick.Controls.Material

// A Material icon by its ligature name, e.g. Icon { name: "date_range" }.
Text {
    id: icon

    property string name
    property real size: 24

    text: name
    font.family: Theme.iconFamily
    font.pixelSize: size
    color: Material.foreground
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // Decoration: the control around it carries the accessible name.
    Accessible.ignored: true
}
