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

        Button {
            objectName: "addPaymentButton"
            visible: card.screenState.canPay
            Layout.fillWidth: true
            flat: true
            text: card.screenState.payButtonText
            Accessible.name: text
            onClicked: card.screenState.addPayment()
            icon.name: ""
            background: Rectangle {
                radius: Theme.radius
                color: "transparent"
                border.color: Theme.primary
                implicitHeight: 40
            }
            contentItem: RowLayout {
                spacing: Theme.unit
                Item {
                    Layout.fillWidth: true
                }
                Icon {
                    name: "add"
                    size: 18
                    color: Theme.primary
                }
                TextLabel {
                    text: card.screenState.payButtonText
                    color: Theme.primary
                    font.weight: Font.Medium
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}
