import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Labels
import Dorvexa.Ui

// Barcode labels for the products the opener passed: which ones, how many,
// how they look, and where they print.
Page {
    id: page

    // The opener's rows: {name, productId, quantity} each.
    property var rows: []

    objectName: "labelPrintScreen"

    header: AppBar {
        title: "Yorliq chop etish"
        backVisible: true
    }

    LabelPrintScreenState {
        id: state

        source: page.rows
    }

    // The local catalogue is read for barcodes and prices; a failure says so in the snack bar.
    StateView {
        objectName: "labelsState"
        anchors.centerIn: parent
        loading: state.loading
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !state.loading
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.unit
            spacing: Theme.unit

            Button {
                objectName: "receivedButton"
                text: "Kelgan soni"
                flat: true
                onClicked: state.resetToReceived()
            }
            Button {
                objectName: "oneEachButton"
                text: "Har biriga 1 ta"
                flat: true
                onClicked: state.setAllToOne()
            }
            Button {
                objectName: "toggleAllButton"
                text: state.toggleText
                flat: true
                onClicked: state.toggleAll()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        Switch {
            objectName: "showPriceSwitch"
            Layout.leftMargin: Theme.unit
            text: "Yorliqda narxni ko'rsatish"
            checked: state.showPrice
            onToggled: state.setShowPrice(checked)
        }

        ListView {
            id: list

            objectName: "labelRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: Theme.unit
            topMargin: Theme.unit
            bottomMargin: Theme.unit
            model: state.rows

            delegate: LabelRowCard {
                width: ListView.view.width - 2 * Theme.unit
                x: Theme.unit
                onSelectToggled: on => state.setSelected(index, on)
                onCountEdited: typed => state.setCountText(index, typed)
            }
        }

        LabelSettingsBar {
            Layout.fillWidth: true
            labels: state
        }
    }
}
