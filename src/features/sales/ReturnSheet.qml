import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Sales

// The lines of a sale to take back; closes with true on "Qaytarish".
BottomSheet {
    id: sheet

    property QtObject lines

    objectName: "returnSheet"
    title: "Qaytariladigan mahsulotlar"
    snapFractions: [0.75]

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true

        TextLabel {
            objectName: "returnEmpty"
            anchors.centerIn: parent
            visible: list.count === 0
            text: "Qaytariladigan mahsulot qolmadi"
            color: Theme.muted
        }
        ListView {
            id: list
            objectName: "returnList"
            anchors.fill: parent
            clip: true
            model: sheet.lines ? sheet.lines.rows : null
            ScrollBar.vertical: ScrollBar {}
            delegate: ColumnLayout {
                id: row
                required property int index
                required property string name
                required property var imageUrl
                required property double ret
                required property double sold
                required property string retText
                required property string amountText
                objectName: "returnRow" + index
                width: list.width
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: Theme.pagePadding
                    Layout.rightMargin: Theme.unit
                    Layout.topMargin: Theme.unit
                    Layout.bottomMargin: Theme.unit
                    spacing: Theme.unit
                    SaleItemThumb {
                        size: 5 * Theme.unit
                        imageUrl: row.imageUrl
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        TextLabel {
                            Layout.fillWidth: true
                            text: row.name
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                        TextLabel {
                            objectName: "returnAmount"
                            Layout.fillWidth: true
                            text: row.amountText
                            color: Theme.muted
                            font.pixelSize: Theme.smallSize
                            elide: Text.ElideRight
                        }
                    }
                    AppBarAction {
                        objectName: "minusButton"
                        enabled: row.ret > 0
                        label: "Kamaytirish"
                        iconName: "remove"
                        onClicked: sheet.lines.minus(row.index)
                    }
                    Label {
                        objectName: "returnQty"
                        text: row.retText
                        font.pixelSize: Theme.subtitleSize
                        font.weight: Font.Bold
                    }
                    AppBarAction {
                        objectName: "plusButton"
                        enabled: row.ret < row.sold
                        label: "Ko'paytirish"
                        iconName: "add"
                        onClicked: sheet.lines.plus(row.index)
                    }
                    AppBarAction {
                        objectName: "removeButton"
                        label: "Ro'yxatdan olib tashlash"
                        iconName: "close"
                        iconColor: Theme.error
                        onClicked: sheet.lines.remove(row.index)
                    }
                }
                Divider {
                    visible: row.index < list.count - 1
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.pagePadding
        Layout.rightMargin: Theme.pagePadding
        Layout.topMargin: Theme.unit
        spacing: Theme.unit
        Label {
            objectName: "returnTotal"
            Layout.fillWidth: true
            text: sheet.lines ? sheet.lines.totalText : ""
            font.pixelSize: Theme.subtitleSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Button {
            objectName: "returnCancel"
            text: "Bekor"
            flat: true
            Accessible.name: text
            onClicked: sheet.close(false)
        }
        FilledButton {
            objectName: "returnConfirm"
            text: "Qaytarish"
            iconName: "assignment_return"
            fill: Theme.warning
            textOnFill: Theme.textOnWarning
            onClicked: sheet.close(true)
        }
    }
}
