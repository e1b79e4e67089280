import QtQuick
import QtQuick.Controls.Material
import Dorvexa.Ui

// The icon in front of a sign-in field; the field keeps its left padding
// clear for it.
Icon {
    anchors.left: parent.left
    anchors.verticalCenter: parent.verticalCenter
    size: 20
    color: Material.hintTextColor
}
