import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A card: content on the surface colour with rounded corners and a hairline
// edge, padded by the grid. `fill` takes another surface, `outlined: false`
// drops the edge.
Pane {
    id: card

    property color fill: Theme.surface
    property color edge: Theme.divider
    property bool outlined: true
    property real radius: Theme.radius

    padding: 2 * Theme.unit

    background: Rectangle {
        color: card.fill
        radius: card.radius
        border.width: card.outlined ? Theme.hairline : 0
        border.color: card.edge
    }
}
