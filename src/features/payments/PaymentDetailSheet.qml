import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Payments
import Dorvexa.Ui

// One payment as the register showed it, with its allocations and actions.
// Closes with true after a change went through.
BottomSheet {
    id: sheet

    property var payment
    readonly property alias sheetState: detail

    objectName: "paymentDetailSheet"
    snapFractions: []

    // The label column and the values of the lines under the heading.
    component Caption: TextLabel {
        Layout.preferredWidth: 110
        Layout.alignment: Qt.AlignTop
        color: Theme.muted
    }
    component Value: TextLabel {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }

    PaymentDetailState {
        id: detail
        payment: sheet.payment
        onDone: sheet.close(true)
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.sheetInset
        Layout.rightMargin: Theme.sheetInset
        spacing: Theme.gap
        TextLabel {
            objectName: "paymentHeading"
            Layout.fillWidth: true
            text: detail.heading
            font.pixelSize: Theme.subtitleSize
            font.bold: true
            elide: Text.ElideRight
        }
        TextLabel {
            objectName: "paymentSignedAmount"
            text: detail.amountText
            font.pixelSize: Theme.subtitleSize
            font.bold: true
            color: detail.incoming ? Theme.success : Theme.error
        }
    }

    GridLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.sheetInset
        Layout.rightMargin: Theme.sheetInset
        columns: 2
        columnSpacing: Theme.gap
        rowSpacing: Theme.unit / 2

        Caption { text: "Kontragent" }
        Value { objectName: "paymentCounterparty"; text: detail.counterparty }
        Caption { text: "Sana" }
        Value { objectName: "paymentDate"; text: detail.dateText }
        Caption { text: "Hisob"; visible: detail.account !== "" }
        Value { objectName: "paymentAccount"; text: detail.account; visible: detail.account !== "" }
        Caption { text: "Izoh"; visible: detail.comment !== "" }
        Value { objectName: "paymentComment"; text: detail.comment; visible: detail.comment !== "" }
        Caption { text: "Ajratilmagan" }
        Value { objectName: "paymentUnallocated"; text: detail.unallocatedText }
    }

    Divider {}

    TextLabel {
        objectName: "noAllocations"
        Layout.leftMargin: Theme.sheetInset
        visible: detail.allocations.length === 0
        text: "Bog'lamalar yo'q"
        color: Theme.muted
    }

    Repeater {
        model: detail.allocations
        delegate: RowLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            Layout.leftMargin: Theme.sheetInset
            Layout.rightMargin: Theme.unit
            spacing: Theme.gap
            Icon {
                name: "link"
                size: 20
                color: Theme.muted
            }
            TextLabel {
                objectName: "allocationTitle"
                Layout.fillWidth: true
                text: modelData.title
                elide: Text.ElideRight
            }
            TextLabel {
                text: modelData.amount
            }
            AppBarAction {
                objectName: "unlink_" + index
                label: "Ajratish"
                iconName: "link_off"
                iconColor: Theme.warning
                enabled: !detail.busy
                onClicked: detail.unlink(index)
            }
        }
    }

    Flow {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.sheetInset
        Layout.rightMargin: Theme.sheetInset
        Layout.bottomMargin: Theme.sheetInset
        spacing: Theme.gap
        IconLabelButton {
            objectName: "editPayment"
            outlined: true
            iconName: "edit"
            text: "Tahrirlash"
            enabled: !detail.busy
            onClicked: detail.edit()
        }
        IconLabelButton {
            objectName: "allocatePayment"
            visible: detail.canAllocate
            outlined: true
            iconName: "add_link"
            text: "Kirimga birlashtirish"
            enabled: !detail.busy
            onClicked: detail.allocate()
        }
        IconLabelButton {
            objectName: "deletePayment"
            outlined: true
            outlinedColor: Theme.error
            iconName: "delete"
            text: "O'chirish"
            enabled: !detail.busy
            onClicked: detail.remove()
        }
    }
}
