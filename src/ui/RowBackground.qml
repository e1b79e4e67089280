import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The surface of a list row (`control`, an ItemDelegate): a light wash while
// the pointer rests on it or it is pressed, the style's highlight when
// highlighted; with `divider` a hairline along its foot. Drawn plainly: the
// style's ripple strays out of the row under the software renderer, as a grey
// disc or a line through the text.
Rectangle {
    required property ItemDelegate control
    property bool divider: false

    implicitHeight: control.Material.delegateHeight
    color: control.highlighted ? control.Material.listHighlightColor
         : control.down ? Theme.tint(Theme.primary, 0.12)
         : control.hovered || control.visualFocus ? Theme.tint(Theme.primary, 0.06)
         : "transparent"

    Divider {
        atFoot: true
        visible: parent.divider
    }
}
