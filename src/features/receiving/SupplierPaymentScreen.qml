import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Receiving
import Dorvexa.Ui

// A payment to a supplier, for a receiving when opened with one. Closes
// with true once the payment was recorded; leaving drops what was typed.
Page {
    id: page

    // A Customer; the balance (below 0 we owe them); the receiving's id and total.
    property var supplier
    property real balance: 0
    property string receivingId
    property var amount
    readonly property alias screenState: state_

    objectName: "supplierPaymentScreen"

    SupplierPaymentScreenState {
        id: state_
        supplier: page.supplier
        balance: page.balance
        receivingId: page.receivingId
        amount: page.amount
        onFinished: paid => Navigator.pop(paid)
    }

    header: AppBar {
        title: "Yetkazib beruvchiga to'lov"
        backVisible: true
    }

    // An Item between: the page must not take its width from the scrolled column.
    Item {
        anchors.fill: parent

        ScrollView {
            id: scroll
            anchors.fill: parent
            contentWidth: availableWidth

            ColumnLayout {
                x: 16
                width: scroll.availableWidth - 32
                spacing: 2 * Theme.unit

                Item {
                    Layout.preferredHeight: 16 - 2 * Theme.unit
                }

                ItemDelegate {
                    id: card
                    objectName: "paySupplierCard"
                    Layout.fillWidth: true
                    padding: 2 * Theme.unit
                    Accessible.name: state_.supplierName
                    onClicked: state_.pickSupplier()
                    background: Rectangle {
                        radius: Theme.radius
                        color: card.hovered ? Theme.surfaceVariant : Theme.surface
                        border.color: Theme.divider
                    }
                    contentItem: ColumnLayout {
                        spacing: Theme.unit / 2
                        RowLayout {
                            Layout.fillWidth: true
                            TextLabel {
                                objectName: "paySupplierName"
                                Layout.fillWidth: true
                                text: state_.supplierName
                                font.pixelSize: Theme.headingSize
                                font.bold: true
                                elide: Text.ElideRight
                            }
                            Icon {
                                name: "swap_horiz"
                                size: 22
                                color: Theme.muted
                            }
                        }
                        TextLabel {
                            visible: text !== ""
                            text: state_.supplierPhone
                            color: Theme.muted
                        }
                        TextLabel {
                            Layout.topMargin: Theme.unit
                            text: "Balans"
                            color: Theme.muted
                        }
                        TextLabel {
                            objectName: "payBalance"
                            text: state_.balanceText
                            font.pixelSize: Theme.headlineSize
                            font.bold: true
                            color: state_.balanceCaption === "Biz qarzdormiz" ? Theme.warning
                                 : state_.balanceCaption === "Bizga qarzdor" ? Theme.success : Theme.muted
                        }
                        TextLabel {
                            objectName: "payBalanceCaption"
                            text: state_.balanceCaption
                            font.pixelSize: Theme.captionSize
                            color: Theme.muted
                        }
                    }
                }

                TextLabel {
                    objectName: "receivingTotal"
                    visible: text !== ""
                    text: state_.receivingTotalText
                    font.weight: Font.DemiBold
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 2 * Theme.unit
                    FormField {
                        id: amountField
                        objectName: "payAmount"
                        Layout.fillWidth: true
                        label: "To'lov summasi (" + state_.currencyLabel + ")"
                        text: state_.amountText
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onEdited: text => state_.setAmountText(text)
                        onAccepted: state_.amountValid && !state_.saving ? state_.pay() : commentField.forceActiveFocus()
                        Component.onCompleted: forceActiveFocus()
                    }
                    ComboBox {
                        id: currencyBox
                        objectName: "payCurrency"
                        Layout.preferredWidth: 110
                        Layout.alignment: Qt.AlignBottom
                        visible: state_.currencyCodes.length > 1
                        model: state_.currencyCodes
                        currentIndex: state_.currencyCodes.indexOf(state_.currencyCode)
                        Accessible.name: "Valyuta"
                        onActivated: index => state_.chooseCurrency(state_.currencyCodes[index])
                        TextLabel {
                            anchors.left: parent.left
                            anchors.leftMargin: Theme.unit
                            anchors.bottom: parent.top
                            text: "Valyuta"
                            font.pixelSize: Theme.captionSize
                            color: Theme.muted
                        }
                    }
                }
                StateView {
                    objectName: "currencyFailed"
                    Layout.fillWidth: true
                    error: state_.currencyError
                    onRetry: state_.retryCurrencies()
                }

                FormField {
                    objectName: "payDate"
                    label: "To'lov sanasi/vaqti"
                    iconName: "event"
                    readOnly: true
                    text: state_.dateText
                    TapHandler {
                        onTapped: state_.pickDateTime()
                    }
                    Keys.onSpacePressed: state_.pickDateTime()
                }

                FormField {
                    id: commentField
                    objectName: "payComment"
                    label: "Izoh (ixtiyoriy)"
                    text: state_.comment
                    onEdited: text => state_.setComment(text)
                    onAccepted: {
                        if (!state_.saving)
                            state_.pay();
                    }
                }

                FilledButton {
                    objectName: "payButton"
                    Layout.fillWidth: true
                    text: "To'lash"
                    iconName: "payments"
                    busy: state_.saving
                    Accessible.name: text
                    onClicked: state_.pay()
                }

                Item {
                    Layout.preferredHeight: 16
                }
            }
        }
    }
}
