import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Products

// A product of the tab: its details, stock per warehouse and what can be
// done with it. The tab's state (`screen`) runs every action.
BottomSheet {
    id: sheet

    property QtObject screen
    property string productId
    property string name
    property var headLines: []
    property var tailLines: []
    property bool canSeeAll: false

    objectName: "productSheet"
    snapFractions: [0.6, 0.9]

    component KvLine: RowLayout {
        required property var modelData
        objectName: "kvLine"
        Layout.fillWidth: true
        spacing: 2 * Theme.unit
        Label {
            text: modelData.label
            color: Theme.muted
        }
        TextLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: modelData.value
            elide: Text.ElideRight
        }
    }

    WarehouseStockState {
        id: stock
        productId: sheet.productId
    }

    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: column.implicitHeight
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: Theme.unit

            TextLabel {
                objectName: "sheetName"
                Layout.fillWidth: true
                text: sheet.name !== "" ? sheet.name : "—"
                wrapMode: Text.Wrap
                font.pixelSize: Theme.titleSize
                font.weight: Font.Bold
            }

            Repeater {
                model: sheet.headLines
                delegate: KvLine {}
            }

            ColumnLayout {
                objectName: "warehouseBlock"
                Layout.fillWidth: true
                visible: stock.rows.count > 0
                spacing: Theme.unit
                Divider {}
                Label {
                    text: "Ombor bo'yicha qoldiq"
                    color: Theme.muted
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: stock.rows
                    delegate: RowLayout {
                        required property string name
                        required property string text
                        objectName: "warehouseLine"
                        Layout.fillWidth: true
                        TextLabel {
                            Layout.fillWidth: true
                            text: parent.name
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            text: parent.text
                        }
                    }
                }
            }

            Repeater {
                model: sheet.tailLines
                delegate: KvLine {}
            }

            Flow {
                Layout.fillWidth: true
                Layout.topMargin: Theme.unit
                spacing: Theme.unit

                IconLabelButton {
                    objectName: "movementsButton"
                    outlined: true
                    iconName: "history"
                    text: "Kirim/sotuv tarixi"
                    onClicked: sheet.screen.openMovements(sheet.productId, sheet.name)
                }
                IconLabelButton {
                    objectName: "labelButton"
                    outlined: true
                    iconName: "qr_code"
                    text: "Yorliq chop etish"
                    onClicked: sheet.screen.printLabel(sheet.productId, sheet.name)
                }
                IconLabelButton {
                    objectName: "editButton"
                    visible: sheet.canSeeAll
                    outlined: true
                    iconName: "edit"
                    text: "Tahrirlash"
                    onClicked: sheet.screen.edit(sheet.productId)
                }
                IconLabelButton {
                    objectName: "duplicateButton"
                    visible: sheet.canSeeAll
                    outlined: true
                    iconName: "content_copy"
                    text: "Nusxa olish"
                    onClicked: sheet.screen.duplicate(sheet.productId)
                }
                IconLabelButton {
                    objectName: "deleteButton"
                    visible: sheet.canSeeAll
                    outlined: true
                    iconName: "delete_outline"
                    text: "O'chirish"
                    outlinedColor: Theme.error
                    onClicked: sheet.screen.remove(sheet.productId, sheet.name)
                }
            }
        }
    }
}
