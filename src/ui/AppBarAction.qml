import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The kit's icon button, in a bar, a row, a sheet or a dialog: `label` is its
// accessible name and the tooltip shown after the pointer rests on it.
ToolButton {
    id: action

    property string label
    property string iconName
    property color iconColor: action.enabled ? action.Material.foreground : Theme.disabled
    property real iconSize: 24
    // False while a menu the button opened is showing.
    property bool tipAllowed: true

    // Its name shows only on hover, so it takes hover whatever the controls
    // around it (a sheet, a page) were told.
    hoverEnabled: true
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
