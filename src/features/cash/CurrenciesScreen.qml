import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Cash

// The organisation's currencies and their rates in so'm.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "currenciesScreen"

    CurrenciesScreenState {
        id: state_
    }

    header: AppBar {
        title: "Valyuta kurslari"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    // An empty answer shows the band alone.
    StateView {
        objectName: "currenciesState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        empty: false
    }

    ListView {
        id: list
        objectName: "currenciesList"
        anchors.fill: parent
        visible: state_.status === "ready" || state_.status === "empty"
        clip: true
        model: state_.rows
        ScrollBar.vertical: ScrollBar {}

        header: Rectangle {
            width: list.width
            implicitHeight: band.implicitHeight + 3 * Theme.unit
            color: Theme.tint(Theme.info, 0.12)
            TextLabel {
                id: band
                objectName: "currenciesBand"
                anchors.fill: parent
                anchors.margins: 1.5 * Theme.unit
                anchors.leftMargin: 2 * Theme.unit
                anchors.rightMargin: 2 * Theme.unit
                text: "Kurslar asosiy valyutaga (so'm) nisbatan. Ombor qiymati va foyda hisoblari shu kurs bo'yicha o'giriladi."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.smallSize
                color: Theme.textOnSurface
            }
        }

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string title
            required property string subtitle
            required property string badge
            required property bool isBase

            readonly property color tone: isBase ? Theme.success : Theme.info

            objectName: "currencyRow"
            width: list.width
            hoverEnabled: true
            topPadding: 1.5 * Theme.unit
            bottomPadding: 1.5 * Theme.unit
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            Accessible.name: title
            onClicked: state_.editRate(index)

            background: RowBackground {
                control: row
                divider: true
            }

            contentItem: RowLayout {
                spacing: 2 * Theme.unit

                IconBadge {
                    text: row.badge
                    tone: row.tone
                }
                TitleColumn {
                    title: row.title
                    subtitle: row.subtitle
                    titleSize: Theme.rowTitleSize
                    subtitleName: "currencySubtitle"
                }
                Chip {
                    visible: row.isBase
                    text: "Asosiy"
                    focusPolicy: Qt.NoFocus
                    onClicked: state_.editRate(row.index)
                }
                Icon {
                    visible: !row.isBase
                    name: "edit"
                    color: Theme.muted
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: state_.reload()
    }
}
