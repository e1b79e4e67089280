import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Catalogue
import Dorvexa.Core
import Dorvexa.Ui

// One product on the receiving: its name and stock, and the quantity, cost
// price and line total. One row from 720 px wide, two rows below that.
Pane {
    id: card

    required property int index
    required property string productId
    required property string name
    required property string stockText
    required property string imageUrl
    required property string qtyText
    required property string priceText
    required property string totalText
    property bool wide: true
    property string currencyLabel

    signal qtyEdited(string text)
    signal priceEdited(string text)
    signal totalEdited(string text)
    // The cursor went into the quantity or price field.
    signal touched
    signal removeClicked
    signal editClicked
    signal totalAccepted

    function takeFocus() {
        qtyField.forceActiveFocus();
        qtyField.selectAll();
    }

    objectName: "receivingLine_" + index
    padding: Theme.unit
    leftPadding: 1.5 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    component NumberField: FormField {
        id: numberField
        signal cursorMoved
        Layout.fillWidth: !card.wide
        validator: RegularExpressionValidator {
            regularExpression: new RegExp(DocNumbers.filter)
        }
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        Connections {
            target: numberField.input
            function onCursorPositionChanged() {
                if (numberField.input.activeFocus)
                    numberField.cursorMoved();
            }
            function onActiveFocusChanged() {
                if (numberField.input.activeFocus)
                    numberField.cursorMoved();
            }
        }
    }

    component NameBlock: ColumnLayout {
        spacing: Theme.lineGap
        TapHandler {
            onTapped: card.editClicked()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.unit / 2
            TextLabel {
                objectName: "lineName"
                Layout.fillWidth: true
                text: card.name
                font.weight: Font.Medium
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Icon {
                name: "edit"
                size: 14
                color: Theme.muted
            }
        }
        TextLabel {
            objectName: "lineStock"
            Layout.fillWidth: true
            text: card.stockText
            font.pixelSize: Theme.captionSize
            color: Theme.muted
            elide: Text.ElideRight
        }
    }

    component DeleteButton: LineRemoveButton {
        objectName: "lineRemove"
        onClicked: card.removeClicked()
    }

    // Wide: thumb, name, the three fields and the bin in one row. Narrow:
    // thumb, name and bin, with the fields in a row of their own below.
    GridLayout {
        anchors.fill: parent
        columnSpacing: Theme.unit
        rowSpacing: Theme.unit

        SaleItemThumb {
            Layout.row: 0
            Layout.column: 0
            imageUrl: card.imageUrl === "" ? null : card.imageUrl
            size: 40
        }
        NameBlock {
            Layout.row: 0
            Layout.column: 1
            Layout.fillWidth: true
        }
        RowLayout {
            Layout.row: card.wide ? 0 : 1
            Layout.column: card.wide ? 2 : 0
            Layout.columnSpan: card.wide ? 1 : 3
            Layout.fillWidth: !card.wide
            spacing: Theme.unit

            NumberField {
                id: qtyField
                objectName: "qtyField"
                Layout.preferredWidth: card.wide ? 64 : 1
                label: "Soni"
                text: card.qtyText
                onEdited: text => card.qtyEdited(text)
                onCursorMoved: card.touched()
                onAccepted: totalField.forceActiveFocus()
                Component.onCompleted: if (input) input.horizontalAlignment = TextInput.AlignHCenter
                Connections {
                    target: qtyField.input
                    function onActiveFocusChanged() {
                        if (qtyField.input.activeFocus)
                            qtyField.selectAll();
                    }
                }
            }
            NumberField {
                objectName: "priceField"
                Layout.preferredWidth: card.wide ? 104 : 1
                label: "Tan narx"
                text: card.priceText
                onEdited: text => card.priceEdited(text)
                onCursorMoved: card.touched()
            }
            NumberField {
                id: totalField
                objectName: "totalField"
                Layout.preferredWidth: card.wide ? 118 : 1
                label: "Jami (" + card.currencyLabel + ")"
                text: card.totalText
                onEdited: text => card.totalEdited(text)
                onAccepted: card.totalAccepted()
                Component.onCompleted: if (input) {
                    input.horizontalAlignment = TextInput.AlignRight;
                    input.font.bold = true;
                }
            }
        }
        DeleteButton {
            Layout.row: 0
            Layout.column: card.wide ? 3 : 2
        }
    }
}
