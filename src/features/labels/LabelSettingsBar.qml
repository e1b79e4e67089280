import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Labels
import Dorvexa.Print
import Dorvexa.Ui

// The foot of the label page: the printer, calibration, font sizes, the
// total and the two print buttons.
Pane {
    id: bar

    required property LabelPrintScreenState labels

    padding: Theme.unit
    Material.elevation: 4

    component StepButton: AppBarAction {
        iconSize: 20
    }

    component ScaleGroup: RowLayout {
        property string title
        property string value
        property string which

        spacing: 0

        Label {
            text: parent.title
        }
        StepButton {
            objectName: parent.which + "Minus"
            iconName: "remove"
            label: parent.title + " kichraytirish"
            onClicked: bar.labels.stepScale(parent.which, -1)
        }
        Label {
            objectName: parent.which + "Scale"
            text: parent.value
        }
        StepButton {
            objectName: parent.which + "Plus"
            iconName: "add"
            label: parent.title + " kattalashtirish"
            onClicked: bar.labels.stepScale(parent.which, 1)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit / 2

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "printerText"
                Layout.fillWidth: true
                text: bar.labels.printerText
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            Button {
                objectName: "choosePrinterButton"
                text: "Printer tanlash"
                flat: true
                onClicked: picker.open()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            Label {
                text: "Surish:"
                rightPadding: Theme.unit
            }
            StepButton {
                objectName: "leftButton"
                iconName: "arrow_back"
                label: "Chapga surish"
                onClicked: bar.labels.nudge(-1, 0)
            }
            Label {
                objectName: "offsetX"
                text: bar.labels.offsetXText
            }
            StepButton {
                objectName: "rightButton"
                iconName: "arrow_forward"
                label: "O'ngga surish"
                onClicked: bar.labels.nudge(1, 0)
            }
            StepButton {
                objectName: "upButton"
                iconName: "arrow_upward"
                label: "Yuqoriga surish"
                onClicked: bar.labels.nudge(0, -1)
            }
            Label {
                objectName: "offsetY"
                text: bar.labels.offsetYText
            }
            StepButton {
                objectName: "downButton"
                iconName: "arrow_downward"
                label: "Pastga surish"
                onClicked: bar.labels.nudge(0, 1)
            }
            Button {
                objectName: "defaultSizeButton"
                text: "58×40"
                flat: true
                onClicked: bar.labels.resetSize()
            }
            Item {
                Layout.fillWidth: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * Theme.unit

            ScaleGroup {
                title: "Nom"
                which: "name"
                value: bar.labels.nameScaleText
            }
            ScaleGroup {
                title: "Narx"
                which: "price"
                value: bar.labels.priceScaleText
            }
            ScaleGroup {
                title: "Kod"
                which: "barcode"
                value: bar.labels.barcodeScaleText
            }
            Item {
                Layout.fillWidth: true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit

            Label {
                objectName: "summary"
                Layout.fillWidth: true
                text: bar.labels.summary
                font.bold: true
            }
            StepButton {
                objectName: "centralButton"
                iconName: "cloud_upload"
                enabled: bar.labels.canPrint
                label: "Markaziy printerga yuborish"
                onClicked: bar.labels.printCentral()
            }
            FilledButton {
                objectName: "printButton"
                text: "Chop etish"
                iconName: "print"
                busy: bar.labels.printing
                enabled: bar.labels.canPrint
                onClicked: bar.labels.print()
            }
        }
    }

    PrinterPickerDialog {
        id: picker

        onChosen: (url, name) => bar.labels.choosePrinter(url, name)
    }
}
