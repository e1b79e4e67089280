import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Sales

// One sale in full: figures, lines, the actions and the audit history.
// Every text comes ready from the sale actions that opened it.
BottomSheet {
    id: sheet

    property QtObject actions
    property var sale: ({})
    property string saleId
    property bool canEdit: false
    property string header
    property bool debt: false
    property string chipText
    property string dateText
    property string customerName
    property bool hasSeller: false
    property string sellerName
    property string sellerAvatar
    property string pointName
    property string paymentLabel
    property var lines: []
    property var totals: []

    function toneColor(tone) {
        switch (tone) {
        case "success": return Theme.success;
        case "primary": return Theme.primary;
        case "warning": return Theme.warning;
        case "error": return Theme.error;
        case "muted": return Theme.muted;
        default: return Theme.textOnSurface;
        }
    }

    objectName: "saleSheet"
    snapFractions: [0.75, 0.95]

    component Kv: RowLayout {
        property string label
        property string value
        property bool bold: false
        property color valueColor: Theme.textOnSurface
        Layout.fillWidth: true
        Layout.topMargin: Theme.unit / 4
        Layout.bottomMargin: Theme.unit / 4
        spacing: 2 * Theme.unit
        Label {
            text: parent.label
            color: Theme.muted
        }
        TextLabel {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: parent.value
            color: parent.valueColor
            font.weight: parent.bold ? Font.Bold : Font.Normal
            elide: Text.ElideRight
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }

    SaleSheetExtras {
        id: extras
        saleId: sheet.saleId
    }

    Flickable {
        objectName: "saleSheetBody"
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentHeight: column.implicitHeight + Theme.unit
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: Theme.pagePadding
            width: parent.width - 2 * Theme.pagePadding
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.unit
                TextLabel {
                    objectName: "saleHeader"
                    Layout.fillWidth: true
                    text: sheet.header
                    font.pixelSize: Theme.headingSize
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "paidChip"
                    readonly property color tone: sheet.debt ? Theme.error : Theme.success
                    implicitWidth: chipLabel.implicitWidth + 2 * Theme.unit
                    implicitHeight: chipLabel.implicitHeight + Theme.unit
                    radius: Theme.radius
                    color: Theme.tint(tone, 0.12)
                    Label {
                        id: chipLabel
                        objectName: "paidChipText"
                        anchors.centerIn: parent
                        text: sheet.chipText
                        color: parent.tone
                        font.pixelSize: Theme.captionSize
                        font.weight: Font.DemiBold
                    }
                }
            }
            Label {
                objectName: "saleDate"
                Layout.bottomMargin: Theme.unit
                text: sheet.dateText
                color: Theme.muted
            }
            Kv {
                objectName: "customerRow"
                visible: sheet.customerName !== ""
                label: "Mijoz"
                value: sheet.customerName
            }
            RowLayout {
                objectName: "sellerRow"
                visible: sheet.hasSeller
                Layout.fillWidth: true
                Layout.topMargin: Theme.unit / 4
                Layout.bottomMargin: Theme.unit / 4
                spacing: Theme.unit
                Label {
                    Layout.fillWidth: true
                    text: "Sotuvchi"
                    color: Theme.muted
                }
                Avatar {
                    objectName: "sellerAvatar"
                    size: 2.75 * Theme.unit
                    name: sheet.sellerName
                    source: sheet.sellerAvatar
                }
                TextLabel {
                    objectName: "sellerName"
                    text: sheet.sellerName
                    font.weight: Font.Medium
                }
            }
            Kv {
                objectName: "pointRow"
                visible: sheet.pointName !== ""
                label: "Ombor / Nuqta"
                value: sheet.pointName
            }
            Kv {
                objectName: "organisationRow"
                visible: extras.organisation !== ""
                label: "Organizatsiya"
                value: extras.organisation
            }
            Kv {
                objectName: "paymentRow"
                label: "To'lov usuli"
                value: sheet.paymentLabel
            }
            Divider {
                Layout.topMargin: Theme.unit
            }
            Repeater {
                model: sheet.lines
                delegate: RowLayout {
                    required property var modelData
                    objectName: "saleLine"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.unit / 2
                    Layout.bottomMargin: Theme.unit / 2
                    spacing: 2 * Theme.unit
                    SaleItemThumb {
                        imageUrl: modelData.imageUrl
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        TextLabel {
                            objectName: "lineTitle"
                            Layout.fillWidth: true
                            text: modelData.title
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "lineSubtitle"
                            Layout.fillWidth: true
                            text: modelData.subtitle
                            color: Theme.muted
                            font.pixelSize: Theme.smallSize
                        }
                    }
                    TextLabel {
                        objectName: "lineAmount"
                        text: modelData.amount
                        font.weight: Font.DemiBold
                    }
                }
            }
            Divider {
                Layout.bottomMargin: Theme.unit
            }
            Repeater {
                model: sheet.totals
                delegate: Kv {
                    required property var modelData
                    objectName: "total_" + modelData.label
                    label: modelData.label
                    value: modelData.value
                    bold: modelData.bold
                    valueColor: modelData.tone === "error" ? Theme.error : Theme.textOnSurface
                }
            }
            Flow {
                objectName: "saleActions"
                Layout.fillWidth: true
                Layout.topMargin: 2 * Theme.unit
                Layout.bottomMargin: 1.5 * Theme.unit
                spacing: Theme.unit

                FilledButton {
                    objectName: "printButton"
                    text: "Chop etish"
                    iconName: "print"
                    onClicked: sheet.actions.print(sheet.sale)
                }
                IconLabelButton {
                    objectName: "returnButton"
                    visible: sheet.canEdit
                    text: "Qaytarish"
                    iconName: "assignment_return"
                    outlined: true
                    onClicked: sheet.actions.returnSale(sheet.sale)
                }
                IconLabelButton {
                    objectName: "editButton"
                    visible: sheet.canEdit
                    text: "Tahrirlash"
                    iconName: "edit"
                    outlined: true
                    onClicked: sheet.actions.edit(sheet.sale)
                }
                IconLabelButton {
                    objectName: "voidButton"
                    visible: sheet.canEdit
                    text: "O'chirish"
                    iconName: "delete_outline"
                    outlined: true
                    outlinedColor: Theme.error
                    onClicked: sheet.actions.remove(sheet.saleId)
                }
            }
            ColumnLayout {
                objectName: "historySection"
                visible: extras.history.length > 0
                Layout.fillWidth: true
                spacing: 0
                Divider {}
                Label {
                    Layout.topMargin: Theme.unit
                    Layout.bottomMargin: Theme.unit / 2
                    text: "Tarix (kim / qachon / nima qildi)"
                    font.weight: Font.Bold
                }
                Repeater {
                    model: extras.history
                    delegate: RowLayout {
                        required property var modelData
                        objectName: "historyEntry"
                        Layout.fillWidth: true
                        Layout.topMargin: Theme.unit * 3 / 8
                        Layout.bottomMargin: Theme.unit * 3 / 8
                        spacing: Theme.unit
                        Icon {
                            Layout.alignment: Qt.AlignTop
                            name: modelData.icon
                            size: 2 * Theme.unit
                            color: sheet.toneColor(modelData.tone)
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            TextLabel {
                                objectName: "historyText"
                                Layout.fillWidth: true
                                text: modelData.text
                                color: sheet.toneColor(modelData.tone)
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            TextLabel {
                                objectName: "historyDetails"
                                Layout.fillWidth: true
                                visible: modelData.details !== ""
                                text: modelData.details
                                color: Theme.muted
                                font.pixelSize: Theme.captionSize
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
