import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A choice chip. `checked` is bound by the owner; clicking only reports.
AbstractButton {
    id: chip

    property string iconName

    readonly property bool showsIcon: iconName !== "" || checked

    implicitHeight: Theme.chipHeight
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    leftPadding: showsIcon ? Theme.unit : 2 * Theme.unit
    rightPadding: 2 * Theme.unit
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus

    // The proxy below is what a screen reader reads: a radio button.
    Accessible.ignored: true

    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()

    AccessibleProxy {
        role: Accessible.RadioButton
        name: chip.text
        checkable: true
        checked: chip.checked
    }

    contentItem: Row {
        spacing: Theme.unit
        Icon {
            visible: chip.showsIcon
            name: chip.iconName !== "" ? chip.iconName : "check"
            size: 18
            anchors.verticalCenter: parent.verticalCenter
        }
        TextLabel {
            text: chip.text
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }

    background: Rectangle {
        radius: Theme.radius
        color: chip.checked ? Theme.tint(Theme.primary, 0.2) : "transparent"
        border.width: chip.checked ? 0 : 1
        border.color: Theme.outline

        // Hover and press feedback.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: chip.Material.foreground
            opacity: chip.down ? 0.12 : chip.hovered ? 0.06 : 0
        }
        // Keyboard focus ring.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -2
            radius: parent.radius + 2
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
            visible: chip.visualFocus
        }
    }
}
