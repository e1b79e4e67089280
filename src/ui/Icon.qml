import QtQuick
import QtQuick.Controls.Material

// A Material icon by its ligature name, e.g. Icon { name: "date_range" };
// `outlined` draws the outlined variant of the same icon.
Text {
    id: icon

    property string name
    property real size: 24
    property bool outlined: false

    text: name
    font.family: outlined ? Theme.outlinedIconFamily : Theme.iconFamily
    font.pixelSize: size
    color: Material.foreground
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    // Decoration: the control around it carries the accessible name.
    Accessible.ignored: true
}
