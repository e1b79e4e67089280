import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The red line under a form's fields; hidden while there is nothing to say.
Label {
    Layout.fillWidth: true
    visible: text !== ""
    color: Material.color(Material.Red)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
