import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The kit's icon button, in a bar, a row, a sheet or a dialog: `label` is its
// accessible name and the tooltip shown after the pointer rests on it
// (`tip`, empty for none). `busy` swaps the icon for a spinner and disables
// the button.
ToolButton {
    id: action

    property string label
    property string tip: label
    property string iconName
    property color iconColor: action.enabled ? action.Material.foreground : Theme.disabled
    property real iconSize: 24
    property bool busy: false
    // False while a menu the button opened is showing.
    property bool tipAllowed: true

    // Its name shows only on hover, so it takes hover whatever the controls
    // around it (a sheet, a page) were told.
    hoverEnabled: true
    enabled: !busy
    Accessible.name: label
    ToolTip.text: tip
    ToolTip.visible: hovered && tipAllowed && tip !== ""
    ToolTip.delay: Theme.tooltipDelay

    Icon {
        anchors.centerIn: parent
        visible: action.iconName !== "" && !action.busy
        name: action.iconName
        size: action.iconSize
        color: action.iconColor
    }
    // Made only while busy: a screen's first frame does without it.
    Loader {
        anchors.centerIn: parent
        active: action.busy
        sourceComponent: BusyIndicator {
            objectName: "spinner"
            width: action.iconSize + 4
            height: action.iconSize + 4
        }
    }
}
