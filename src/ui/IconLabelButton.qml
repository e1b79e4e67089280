import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A button with a leading icon. `busy` swaps the icon for a small spinner and
// disables the button; `outlined` draws the outlined variant.
Button {
    id: button

    property string iconName
    property bool busy: false
    property bool outlined: false
    // The text and icon colour of the outlined variant.
    property color outlinedColor: Theme.primary

    readonly property color contentColor: !enabled ? Material.hintTextColor
                                        : highlighted ? Material.primaryHighlightedTextColor
                                        : outlined ? outlinedColor
                                        : Material.foreground

    enabled: !busy
    flat: outlined
    Accessible.name: text

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: Theme.unit

            Item {
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
                visible: button.iconName !== "" || button.busy

                Icon {
                    anchors.centerIn: parent
                    visible: !button.busy
                    name: button.iconName
                    size: 18
                    color: button.contentColor
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: button.busy
                    running: button.busy
                    width: 22
                    height: 22
                    Material.accent: button.contentColor
                }
            }
            TextLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.contentColor
            }
        }
    }

    Rectangle {
        parent: button.background
        anchors.fill: parent
        visible: button.outlined
        color: "transparent"
        radius: 4
        border.width: 1
        border.color: Theme.outline
    }
}
