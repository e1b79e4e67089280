import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Dorvexa.Ui

// One figure of the profit analysis: a card shaded diagonally from its
// colour to the same colour at 78 %, the value scaled down to fit.
Item {
    id: card

    property string title
    property string value
    property string iconName
    property color color
    readonly property real radius: 16

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + value

    Shape {
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeWidth: -1
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: card.width
                y2: card.height
                GradientStop {
                    position: 0
                    color: card.color
                }
                GradientStop {
                    position: 1
                    color: Theme.tint(card.color, 0.78)
                }
            }
            startX: card.radius
            startY: 0
            PathLine { x: card.width - card.radius; y: 0 }
            PathArc { x: card.width; y: card.radius; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: card.width; y: card.height - card.radius }
            PathArc { x: card.width - card.radius; y: card.height; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: card.radius; y: card.height }
            PathArc { x: 0; y: card.height - card.radius; radiusX: card.radius; radiusY: card.radius }
            PathLine { x: 0; y: card.radius }
            PathArc { x: card.radius; y: 0; radiusX: card.radius; radiusY: card.radius }
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.pagePadding
        spacing: Theme.gap
        Icon {
            name: card.iconName
            size: 18
            color: Theme.tint(Theme.textOnPrimary, 0.7)
        }
        TextLabel {
            Layout.fillWidth: true
            text: card.title
            color: Theme.tint(Theme.textOnPrimary, 0.9)
            font.pixelSize: Theme.smallSize
            elide: Text.ElideRight
        }
    }

    TextLabel {
        objectName: "figureValue"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.pagePadding
        text: card.value
        color: Theme.textOnPrimary
        font.bold: true
        font.pixelSize: Theme.titleSize
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 8
        maximumLineCount: 1
    }
}
