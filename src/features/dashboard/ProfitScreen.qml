import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Dashboard

// "Foyda tahlili": revenue, cost, profit and margin of the period, the
// change against the period before it and the most profitable products.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "profitScreen"

    ProfitScreenState {
        id: state_
    }

    header: AppBar {
        title: "Foyda tahlili"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DateRangeBar {
            objectName: "profitRange"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            current: state_.range
            onChanged: range => state_.setRange(range)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            StateView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 50 * Theme.unit)
                loading: state_.loading
                error: state_.error
                onRetry: state_.reload()
            }

            Flickable {
                id: flick
                objectName: "profitContent"
                anchors.fill: parent
                visible: !state_.loading && state_.shown
                clip: true
                contentWidth: width
                contentHeight: content.implicitHeight + 4 * Theme.unit
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}

                // A readable column on a wide window.
                ColumnLayout {
                    id: content
                    width: Math.min(flick.width - 24, 90 * Theme.unit)
                    x: (flick.width - width) / 2
                    y: Theme.unit
                    spacing: 0

                    GridLayout {
                        id: grid
                        Layout.fillWidth: true
                        columns: 2
                        rowSpacing: 10
                        columnSpacing: 10

                        readonly property real cardWidth: (width - columnSpacing) / 2

                        ProfitFigureCard {
                            objectName: "revenueCard"
                            Layout.fillWidth: true
                            Layout.preferredHeight: grid.cardWidth / 1.7
                            title: "Tushum"
                            value: state_.revenueText
                            iconName: "trending_up"
                            color: Theme.figureBlue
                        }
                        ProfitFigureCard {
                            objectName: "costCard"
                            Layout.fillWidth: true
                            Layout.preferredHeight: grid.cardWidth / 1.7
                            title: "Tannarx"
                            value: state_.costText
                            iconName: "inventory_2"
                            color: Theme.figureOrange
                        }
                        ProfitFigureCard {
                            objectName: "profitCard"
                            Layout.fillWidth: true
                            Layout.preferredHeight: grid.cardWidth / 1.7
                            title: "Foyda"
                            value: state_.profitText
                            iconName: "savings"
                            color: state_.profitNegative ? Theme.loss : Theme.gain
                        }
                        ProfitFigureCard {
                            objectName: "marginCard"
                            Layout.fillWidth: true
                            Layout.preferredHeight: grid.cardWidth / 1.7
                            title: "Marja"
                            value: state_.marginText
                            iconName: "percent"
                            color: Theme.figurePurple
                        }
                    }

                    Rectangle {
                        id: comparison
                        objectName: "comparison"

                        readonly property color tone: state_.rising ? Theme.gain : Theme.loss

                        Layout.fillWidth: true
                        Layout.topMargin: Theme.sheetInset
                        Layout.preferredHeight: compRow.implicitHeight + 3 * Theme.unit
                        visible: state_.hasComparison
                        radius: 12
                        color: Theme.tint(tone, 0.10)
                        border.color: Theme.tint(tone, 0.35)

                        RowLayout {
                            id: compRow
                            anchors.fill: parent
                            anchors.leftMargin: 1.5 * Theme.unit
                            anchors.rightMargin: 1.5 * Theme.unit
                            spacing: Theme.unit

                            Icon {
                                objectName: "comparisonArrow"
                                name: state_.rising ? "arrow_upward" : "arrow_downward"
                                color: comparison.tone
                                size: 20
                            }
                            TextLabel {
                                Layout.fillWidth: true
                                Layout.maximumWidth: implicitWidth
                                text: "Oldingi davrga nisbatan foyda"
                                elide: Text.ElideRight
                            }
                            TextLabel {
                                objectName: "comparisonChange"
                                text: state_.changeText
                                color: comparison.tone
                                font.bold: true
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            TextLabel {
                                objectName: "previousProfit"
                                text: state_.previousText
                                color: Theme.muted
                                font.pixelSize: Theme.captionSize
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.pagePadding + Theme.gap / 2
                        TextLabel {
                            Layout.fillWidth: true
                            text: "Eng foydali mahsulotlar"
                            font.bold: true
                            font.pixelSize: Theme.subtitleSize
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "productCount"
                            text: state_.countText
                            color: Theme.muted
                            font.pixelSize: Theme.smallSize
                        }
                    }

                    TextLabel {
                        objectName: "noSales"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 40 + Theme.unit
                        visible: state_.empty
                        text: "Bu davrda savdo yo'q"
                        color: Theme.muted
                    }

                    Repeater {
                        model: state_.bars
                        delegate: ProfitBarRow {
                            Layout.fillWidth: true
                            Layout.topMargin: Theme.unit
                        }
                    }
                }
            }

            PullToRefresh {
                target: flick
                onRefresh: state_.reload()
            }
        }
    }
}
