import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Dorvexa.Ui
import Dorvexa.Dashboard

// A line chart in white for the gradient of the indicators tab: the main
// series over a fill, the comparison as a thin line under it, horizontal
// grid lines with short values at the left and every k-th label below.
Item {
    id: chart

    property alias values: geometry.values
    property alias compare: geometry.compare
    property alias labels: geometry.labels
    property alias negativeHeadroom: geometry.negativeHeadroom
    property alias drawnPoints: geometry.drawnPoints
    // False while a pager keeps the chart off screen. The smoothing layer
    // (four samples a pixel, megabytes at this size) is held only while the
    // chart can be seen.
    property bool onScreen: true

    // Room for the values at the left and the labels below.
    readonly property int leftRoom: 38
    readonly property int bottomRoom: 22

    ChartGeometry {
        id: geometry
        onMoved: moving.restart()
    }
    NumberAnimation {
        id: moving
        target: geometry
        property: "progress"
        from: 0
        to: 1
        duration: 150
        easing.type: Easing.Linear
    }

    TextLabel {
        objectName: "chartEmpty"
        anchors.centerIn: parent
        visible: geometry.empty
        text: "Ma'lumot yo'q"
        color: Theme.textOnHero
    }

    Item {
        id: plot
        objectName: "chartPlot"
        visible: !geometry.empty
        x: chart.leftRoom
        y: Theme.unit
        width: Math.max(0, chart.width - chart.leftRoom - Theme.unit)
        height: Math.max(0, chart.height - chart.bottomRoom - Theme.unit)

        Repeater {
            model: geometry.ticks
            delegate: Item {
                required property var modelData
                y: Math.round((1 - modelData.y) * plot.height)
                width: plot.width
                Rectangle {
                    width: parent.width
                    height: Theme.hairline
                    color: Theme.heroTint(0.15)
                }
                Label {
                    objectName: "chartValue"
                    x: -chart.leftRoom
                    width: chart.leftRoom - Theme.unit / 2
                    anchors.verticalCenter: parent.top
                    horizontalAlignment: Text.AlignRight
                    text: modelData.text
                    font.pixelSize: Theme.tinySize
                    color: Theme.heroTint(0.7)
                }
            }
        }

        Shape {
            objectName: "chartLines"
            anchors.fill: parent
            layer.enabled: chart.visible && chart.onScreen
            layer.samples: 4

            ShapePath {
                strokeWidth: geometry.hasCompare ? 1.5 : 0
                strokeColor: geometry.hasCompare ? Theme.heroTint(0.35) : "transparent"
                fillColor: "transparent"
                PathPolyline {
                    path: geometry.progress, geometry.compareLine(plot.width, plot.height)
                }
            }
            ShapePath {
                strokeWidth: 0
                strokeColor: "transparent"
                fillColor: Theme.heroTint(0.12)
                PathPolyline {
                    path: geometry.progress, geometry.fillArea(plot.width, plot.height)
                }
            }
            ShapePath {
                strokeWidth: 2.5
                strokeColor: Theme.textOnHero
                fillColor: "transparent"
                joinStyle: ShapePath.RoundJoin
                capStyle: ShapePath.RoundCap
                PathPolyline {
                    path: geometry.progress, geometry.mainLine(plot.width, plot.height)
                }
            }
        }

        Repeater {
            model: geometry.bottomLabels
            delegate: Label {
                required property var modelData
                objectName: "chartLabel"
                // Centred under its point, kept inside the chart at both ends.
                x: Math.round(Math.max(-chart.leftRoom, Math.min(plot.width + Theme.unit - width,
                                                                 modelData.x * plot.width - width / 2)))
                y: plot.height + Theme.unit / 2
                text: modelData.text
                font.pixelSize: Theme.tinySize
                color: Theme.heroTint(0.7)
            }
        }
    }
}
