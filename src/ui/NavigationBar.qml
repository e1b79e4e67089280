import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// The bottom navigation bar: one destination per entry of `destinations`
// ({label, icon}), the current one marked by a pill behind its icon and the
// filled icon, the others by the outlined one. It only reports a choice; the
// owner moves `currentIndex`.
Pane {
    id: bar

    property var destinations: []
    property int currentIndex: 0

    signal activated(int index)

    implicitHeight: 10 * Theme.unit
    padding: 0
    Material.elevation: 2
    Accessible.role: Accessible.PageTabList

    background: Rectangle {
        color: Theme.surfaceVariant
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.destinations

            delegate: AbstractButton {
                id: destination

                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex

                objectName: "navDestination" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                text: modelData.label

                // The proxy below is what a screen reader reads: a page tab.
                Accessible.ignored: true

                onClicked: bar.activated(index)
                Keys.onReturnPressed: bar.activated(index)
                Keys.onEnterPressed: bar.activated(index)

                AccessibleProxy {
                    role: Accessible.PageTab
                    name: destination.text
                    selectable: true
                    selected: destination.selected
                }

                contentItem: Item {
                    Column {
                        anchors.centerIn: parent
                        spacing: Theme.unit / 2

                        Rectangle {
                            id: pill
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 8 * Theme.unit
                            height: 4 * Theme.unit
                            radius: height / 2
                            color: destination.selected
                                   ? Theme.tint(Theme.primary, 0.22)
                                   : "transparent"

                            // Hover, press and keyboard focus.
                            Rectangle {
                                anchors.fill: parent
                                radius: parent.radius
                                color: Theme.textOnSurface
                                opacity: destination.down ? 0.12 : destination.hovered ? 0.08 : 0
                            }
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: -2
                                radius: height / 2
                                color: "transparent"
                                border.width: 2
                                border.color: Theme.primary
                                visible: destination.visualFocus
                            }

                            // The outlined glyphs themselves: an outline drawn as a
                            // text style is a filled shape under the software renderer.
                            Icon {
                                objectName: "navIcon"
                                anchors.centerIn: parent
                                name: destination.modelData.icon
                                outlined: !destination.selected
                                color: destination.selected ? Theme.primary : Theme.textOnSurface
                            }
                        }
                        TextLabel {
                            anchors.horizontalCenter: parent.horizontalCenter
                            Accessible.ignored: true
                            text: destination.text
                            font.pixelSize: Theme.captionSize
                            font.weight: destination.selected ? Font.Bold : Font.Medium
                            color: destination.selected ? Theme.textOnSurface : Theme.muted
                        }
                    }
                }
                background: Item {}
            }
        }
    }
}
