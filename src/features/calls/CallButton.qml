import QtQuick
import QtQuick.Controls
import Dorvexa.Ui

// A round call control: a filled circle with a white icon; the upper row
// uses the small size (48, icon 22).
AbstractButton {
    id: button

    property color fill
    property string iconName
    property string label
    property real size: 60
    property real iconSize: 28

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    ToolTip.text: label
    ToolTip.visible: hovered && label !== ""

    background: Rectangle {
        radius: width / 2
        color: button.fill
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.textOnPrimary
        opacity: button.pressed ? 0.8 : 1
    }
    contentItem: Icon {
        name: button.iconName
        size: button.iconSize
        color: Theme.textOnPrimary
    }
}
