import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Stock

// The selected point's stock from the local catalogue.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "stockScreen"

    StockScreenState {
        id: state_
    }

    header: AppBar {
        title: "Qoldiqlar"
        backVisible: true
        AppBarAction {
            objectName: "stockScan"
            label: "Skaner"
            iconName: "qr_code_scanner"
            onClicked: state_.scan()
        }
        AppBarAction {
            objectName: "stockRefresh"
            label: "Yangilash"
            iconName: "refresh"
            onClicked: state_.reload()
        }
    }

    // The local catalogue: while it is read; its empty text belongs to the search below.
    StateView {
        anchors.centerIn: parent
        source: state_
        empty: false
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state_.loading
        spacing: 0

        TextField {
            objectName: "stockSearch"
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            Layout.bottomMargin: 0
            placeholderText: "Mahsulot qidirish..."
            Accessible.name: "Mahsulot qidirish"
            leftPadding: 5 * Theme.unit
            onTextEdited: state_.query = text
            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 1.5 * Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                color: Theme.muted
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            Layout.leftMargin: 2 * Theme.unit
            Layout.rightMargin: 2 * Theme.unit
            Chip {
                objectName: "outOnlyChip"
                text: "Faqat kam/tugagan"
                checked: state_.outOnly
                onClicked: state_.outOnly = !state_.outOnly
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                objectName: "stockCount"
                text: state_.count + " ta"
                color: Theme.muted
            }
        }

        Divider {}

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Label {
                objectName: "stockEmpty"
                anchors.centerIn: parent
                visible: state_.count === 0
                text: "Mahsulot topilmadi"
                color: Theme.muted
            }
            ListView {
                id: list
                objectName: "stockList"
                anchors.fill: parent
                clip: true
                model: state_.rows
                reuseItems: true
                ScrollBar.vertical: ScrollBar {}
                delegate: LocalProductDelegate {
                    qtySize: Theme.subtitleSize
                    onTapped: productIndex => state_.open(productIndex)
                }
            }
        }
    }
}
