import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A row of segments of which exactly one is selected. `options` holds
// { "label", "value" } pairs; `value` is bound by the owner, and a click only
// reports the segment's value through `chosen`.
Row {
    id: segmented

    property var options: []
    property string value
    // Names the segments for tests: key + "_" + value.
    property string key: "segment"

    signal chosen(string value)

    spacing: 0

    ButtonGroup {
        id: group
        exclusive: true
    }

    Repeater {
        model: segmented.options
        delegate: AbstractButton {
            id: segment

            required property var modelData
            required property int index

            readonly property bool first: index === 0
            readonly property bool last: index === segmented.options.length - 1

            objectName: segmented.key + "_" + modelData.value
            width: (segmented.width - (segmented.options.length - 1) * segmented.spacing) / segmented.options.length
            implicitWidth: leftPadding + rightPadding + implicitContentWidth
            implicitHeight: Theme.fieldHeight - Theme.unit
            leftPadding: 1.5 * Theme.unit
            rightPadding: 1.5 * Theme.unit
            // Not checkable: a click must not check it before the owner agrees.
            checked: modelData.value === segmented.value
            ButtonGroup.group: group
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            text: modelData.label
            Accessible.role: Accessible.RadioButton
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: checked
            onClicked: segmented.chosen(modelData.value)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            contentItem: Row {
                spacing: Theme.unit / 2
                Icon {
                    visible: segment.checked
                    name: "check"
                    size: 18
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.textOnSurface
                }
                TextLabel {
                    text: segment.text
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    font.weight: segment.checked ? Font.Medium : Font.Normal
                    Accessible.ignored: true
                }
            }

            background: Item {
                clip: true
                Rectangle {
                    // Only the outer ends are rounded.
                    x: segment.first ? 0 : -Theme.radius
                    width: parent.width + (segment.first ? 0 : Theme.radius) + (segment.last ? 0 : Theme.radius)
                    height: parent.height
                    radius: Theme.radius
                    color: segment.checked ? Theme.tint(Theme.primary, 0.2) : "transparent"
                    border.width: 1
                    border.color: Theme.outline
                }
                // The line between two segments.
                Rectangle {
                    visible: !segment.first
                    width: 1
                    height: parent.height
                    color: Theme.outline
                }
                Rectangle {
                    anchors.fill: parent
                    color: segment.Material.foreground
                    opacity: segment.down ? 0.12 : segment.hovered ? 0.06 : 0
                }
                Rectangle {
                    anchors.fill: parent
                    color: "transparent"
                    border.width: 2
                    border.color: Theme.primary
                    visible: segment.visualFocus
                }
            }
        }
    }
}
