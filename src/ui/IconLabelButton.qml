import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The kit's button, with an optional leading icon. `busy` swaps the icon for
// a small spinner and disables the button; `outlined` draws the outlined
// variant; `highlighted` fills it with `fill` (FilledButton is that variant).
// It draws its own surface, flat in the Material 3 way: the style's raised
// button shades itself through a layer that the software renderer leaves
// blank, which left white text on white.
Button {
    id: button

    property string iconName
    property real iconSize: 18
    property bool busy: false
    property bool outlined: false
    // The text and icon colour of the outlined variant.
    property color outlinedColor: Theme.primary
    // The surface of the highlighted button and the text and icon on it;
    // a flat highlighted button writes in `fill`.
    property color fill: Theme.primary
    property color textOnFill: Theme.textOnPrimary
    property real radius: Theme.radiusSmall

    readonly property color contentColor: !enabled ? Material.hintTextColor
                                        : highlighted && !flat ? textOnFill
                                        : highlighted ? fill
                                        : outlined ? outlinedColor
                                        : Material.foreground

    enabled: !busy
    flat: outlined
    Accessible.name: text

    background: Rectangle {
        readonly property color surface: button.highlighted ? button.fill : button.Material.buttonColor

        implicitWidth: 8 * Theme.unit
        implicitHeight: button.Material.buttonHeight
        radius: button.radius
        color: button.flat ? (!button.enabled ? "transparent"
                              : button.down ? Theme.tint(button.contentColor, 0.16)
                              : button.hovered || button.visualFocus ? Theme.tint(button.contentColor, 0.08)
                              : "transparent")
             : !button.enabled ? button.Material.buttonDisabledColor
             : button.down ? Theme.pressedShade(surface)
             : button.hovered || button.visualFocus ? Theme.hoverShade(surface)
             : surface
        border.width: button.outlined ? Theme.hairline : 0
        border.color: Theme.outline
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.unit

            Item {
                width: button.iconSize
                height: button.iconSize
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== "" || button.busy

                Icon {
                    anchors.centerIn: parent
                    visible: !button.busy
                    name: button.iconName
                    size: button.iconSize
                    color: button.contentColor
                }
                // Made only while busy: a screen's first frame does without it.
                Loader {
                    anchors.centerIn: parent
                    active: button.busy
                    sourceComponent: BusyIndicator {
                        objectName: "spinner"
                        width: button.iconSize + 4
                        height: button.iconSize + 4
                        Material.accent: button.contentColor
                    }
                }
            }
            TextLabel {
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: button.text
                font: button.font
                color: button.contentColor
            }
        }
    }
}
