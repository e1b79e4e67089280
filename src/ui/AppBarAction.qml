import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// An icon button of a bar or a row: `label` is its accessible name and the
// tooltip shown after the pointer rests on it.
ToolButton {
    id: action

    property string label
    property string iconName
    property color iconColor: action.enabled ? action.Material.foreground : Theme.disabled
    property real iconSize: 24
    // False while a menu the button opened is showing.
    property bool tipAllowed: true

    Accessible.name: label
    ToolTip.text: label
    ToolTip.visible: hovered && tipAllowed && label !== ""
    ToolTip.delay: Theme.tooltipDelay

    Icon {
        anchors.centerIn: parent
        visible: action.iconName !== ""
        name: action.iconName
        size: action.iconSize
        color: action.iconColor
    }
}
