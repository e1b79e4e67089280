import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Dashboard

// The first tab: the organisation's key figures of today, this week or this
// month on three pages (sales, money, retail points), in white on blue.
Page {
    id: page

    objectName: "indicatorsScreen"
    Material.theme: Material.Dark
    Material.accent: Theme.textOnHero

    background: Rectangle {
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.heroTop }
            GradientStop { position: 1; color: Theme.heroBottom }
        }
    }

    IndicatorsScreenState {
        id: screen
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        IndicatorsTopBar {
            Layout.fillWidth: true
            screen: screen
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "indicatorsLoading"
                anchors.centerIn: parent
                visible: screen.loading
                running: visible
                Material.accent: Theme.textOnHero
                Accessible.name: "Yuklanmoqda"
            }

            // A failed read is said so on a card of its own, never drawn as zeros.
            Pane {
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 48 * Theme.unit)
                visible: !screen.loading && screen.error !== ""
                Material.theme: Theme.dark ? Material.Dark : Material.Light
                background: Rectangle {
                    radius: Theme.radius
                    color: Theme.surface
                }
                StateView {
                    objectName: "indicatorsError"
                    width: parent.width
                    error: screen.loading ? "" : screen.error
                    onRetry: screen.retry()
                }
            }

            Loader {
                objectName: "pagerLoader"
                anchors.fill: parent
                // Rebuilt after every load; it opens on the stored page.
                active: !screen.loading && screen.error === ""
                sourceComponent: pagerComponent
            }
        }

        RangeTabs {
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            selected: screen.rangeKey
            onPicked: key => screen.setRange(key)
        }
    }

    Component {
        id: pagerComponent

        SwipeView {
            id: pager
            objectName: "indicatorsPager"
            clip: true
            // Swipes count once the stored page is shown, not while the pages are added.
            property bool placed: false
            Component.onCompleted: {
                setCurrentIndex(screen.pageIndex);
                placed = true;
            }
            onCurrentIndexChanged: {
                if (placed)
                    screen.pageIndex = currentIndex;
            }

            // Sales.
            ColumnLayout {
                id: salesPage
                spacing: Theme.unit
                LineChart {
                    objectName: "salesChart"
                    onScreen: salesPage.SwipeView.isCurrentItem
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: Theme.unit
                    values: screen.salesSeries
                    compare: screen.salesCompare
                    labels: screen.labels
                    drawnPoints: screen.hoursSoFar
                    negativeHeadroom: false
                }
                StatsRow {
                    objectName: "salesStats"
                    Layout.fillWidth: true
                    Layout.leftMargin: 2 * Theme.unit
                    Layout.rightMargin: 2 * Theme.unit
                    model: screen.salesStats
                }
                LinkBar {
                    objectName: "salesHistoryLink"
                    Layout.fillWidth: true
                    Layout.leftMargin: 2 * Theme.unit
                    Layout.rightMargin: 2 * Theme.unit
                    label: "Savdolar (cheklar) — to'liq"
                    onClicked: screen.openSalesHistory()
                }
                LinkBar {
                    objectName: "profitLink"
                    Layout.fillWidth: true
                    Layout.leftMargin: 2 * Theme.unit
                    Layout.rightMargin: 2 * Theme.unit
                    Layout.bottomMargin: Theme.unit
                    label: "Foyda tahlili — batafsil"
                    onClicked: screen.openProfit()
                }
            }

            // Money.
            ColumnLayout {
                id: moneyPage
                spacing: Theme.unit
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: Theme.unit
                    text: "Balans"
                    font.pixelSize: Theme.captionSize
                    color: Theme.heroTint(0.8)
                }
                Label {
                    objectName: "balance"
                    Layout.alignment: Qt.AlignHCenter
                    text: screen.balance
                    font.pixelSize: Theme.displaySize + 4
                    font.weight: Font.Light
                    color: Theme.textOnHero
                }
                LineChart {
                    objectName: "moneyChart"
                    onScreen: moneyPage.SwipeView.isCurrentItem
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: Theme.unit
                    values: screen.moneySeries
                    negativeHeadroom: true
                    labels: screen.labels
                    drawnPoints: screen.hoursSoFar
                }
                StatsRow {
                    objectName: "moneyStats"
                    Layout.fillWidth: true
                    Layout.leftMargin: 2 * Theme.unit
                    Layout.rightMargin: 2 * Theme.unit
                    model: screen.moneyStats
                }
                LinkBar {
                    objectName: "cashDrillLink"
                    Layout.fillWidth: true
                    Layout.leftMargin: 2 * Theme.unit
                    Layout.rightMargin: 2 * Theme.unit
                    Layout.bottomMargin: Theme.unit
                    label: "Hisoblardagi pul"
                    onClicked: screen.openCashDrill()
                }
            }

            // Retail points.
            Item {
                Label {
                    objectName: "noPoints"
                    anchors.centerIn: parent
                    visible: screen.points.count === 0
                    text: "Savdo nuqtasi yo'q"
                    color: Theme.textOnHero
                }
                ListView {
                    objectName: "pointsList"
                    anchors.fill: parent
                    anchors.margins: 2 * Theme.unit
                    visible: screen.points.count > 0
                    clip: true
                    spacing: Theme.unit
                    model: screen.points
                    delegate: PointCard {
                        width: ListView.view.width
                    }
                }
            }
        }
    }
}
