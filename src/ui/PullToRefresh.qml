import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// Pulling a list down past `threshold` and letting go asks for a reload.
// Place it over the list: PullToRefresh { target: list; onRefresh: ... }.
// The list keeps its default bounds behaviour so it can be pulled even when
// it is short or empty.
Item {
    id: pull

    property Flickable target: null
    property real threshold: 9 * Theme.unit

    readonly property real distance: target ? Math.max(0, -target.verticalOvershoot) : 0
    readonly property bool armed: distance >= threshold

    signal refresh

    x: target ? target.x + (target.width - width) / 2 : 0
    y: target ? target.y + Math.min(distance, threshold) - height : 0
    width: 5 * Theme.unit
    height: width
    visible: distance > 0

    Connections {
        target: pull.target
        function onDraggingChanged() {
            if (pull.target && !pull.target.dragging && pull.armed)
                pull.refresh();
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.surface
        border.color: Theme.divider

        Icon {
            anchors.centerIn: parent
            name: "refresh"
            size: 3 * Theme.unit
            color: pull.armed ? Theme.primary : pull.Material.hintTextColor
            rotation: 360 * Math.min(pull.distance / pull.threshold, 1)
        }
    }
}
