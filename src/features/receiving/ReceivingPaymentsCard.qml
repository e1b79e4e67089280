import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Receiving
import Dorvexa.Ui

// The payments made against a stored receiving and what remains to pay.
Pane {
    id: card

    required property ReceivingScreenState screenState

    objectName: "paymentsCard"
    padding: 2 * Theme.unit
    background: Rectangle {
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.divider
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.unit

        RowLayout {
            Layout.fillWidth: true
            TextLabel {
                Layout.fillWidth: true
                text: "To'lovlar"
                font.bold: true
            }
            TextLabel {
                objectName: "paymentsHeading"
                text: card.screenState.paymentsHeading
                font.pixelSize: Theme.captionSize
                font.weight: Font.DemiBold
                color: card.screenState.settled ? Theme.success : Theme.warning
            }
        }

        Repeater {
            model: card.screenState.payments
            delegate: RowLayout {
                id: paymentRow
                required property int index
                required property string title
                required property string subtitle
                required property bool outgoing

                objectName: "paymentRow" + index
                Layout.fillWidth: true
                spacing: 2 * Theme.unit
                Icon {
                    name: "receipt"
                    size: 20
                    color: paymentRow.outgoing ? Theme.error : Theme.success
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.lineGap
                    TextLabel {
                        Layout.fillWidth: true
                        text: paymentRow.title
                        elide: Text.ElideRight
                    }
                    TextLabel {
                        Layout.fillWidth: true
                        text: paymentRow.subtitle
                        color: Theme.muted
                        font.pixelSize: Theme.captionSize
                        elide: Text.ElideRight
                    }
                }
                AppBarAction {
                    objectName: "paymentMenu" + paymentRow.index
                    enabled: !card.screenState.paying
                    label: "Amallar"
                    iconName: "more_vert"
                    iconSize: 20
                    onClicked: menu.popup()
                    Menu {
                        id: menu
                        MenuItem {
                            text: "Tahrirlash"
                            onTriggered: card.screenState.editPayment(paymentRow.index)
                        }
                        MenuItem {
                            text: "O'chirish"
                            onTriggered: card.screenState.removePayment(paymentRow.index)
                        }
                    }
                }
            }
        }

        // While a payment is on its way the button waits with a spinner.
        IconLabelButton {
            objectName: "addPaymentButton"
            visible: card.screenState.canPay
            Layout.fillWidth: true
            outlined: true
            iconName: "add"
            busy: card.screenState.paying
            text: card.screenState.payButtonText
            onClicked: card.screenState.addPayment()
        }
    }
}
