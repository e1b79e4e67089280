import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Payments
import Dorvexa.Ui

// A new payment: its direction, the counterparty, the amount and comment,
// and optionally the receiving it settles. Closes with true once saved.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "paymentFormScreen"

    PaymentFormScreenState {
        id: state_
        onSaved: Navigator.pop(true)
    }

    header: AppBar {
        title: "Yangi to'lov"
        backVisible: true
    }

    component Card: ItemDelegate {
        id: card
        property string iconName
        property string title
        property string subtitle
        Layout.fillWidth: true
        padding: 2 * Theme.unit
        Accessible.name: title
        background: Rectangle {
            radius: Theme.radius
            color: card.hovered ? Theme.surfaceVariant : Theme.surface
            border.color: Theme.divider
        }
    }

    // An Item between: the page must not take its width from the scrolled column.
    Item {
        anchors.fill: parent

        ScrollView {
            id: scroll
            anchors.fill: parent
            contentWidth: availableWidth

            ColumnLayout {
                x: Theme.pagePadding
                width: scroll.availableWidth - 2 * Theme.pagePadding
                spacing: 2 * Theme.unit

                Item {
                    Layout.preferredHeight: Theme.unit
                }

                SegmentedButton {
                    objectName: "paymentDirection"
                    Layout.fillWidth: true
                    key: "direction"
                    options: [
                        { "label": "Chiqim (to'lash)", "value": "OUTGOING" },
                        { "label": "Kirim (qabul)", "value": "INCOMING" }
                    ]
                    value: state_.direction
                    onChosen: value => state_.direction = value
                }

                Card {
                    id: counterpartyCard
                    objectName: "counterpartyCard"
                    title: state_.counterpartyTitle
                    subtitle: state_.counterpartySubtitle
                    onClicked: state_.pickCounterparty()
                    contentItem: RowLayout {
                        spacing: 1.5 * Theme.unit
                        Icon {
                            name: "person"
                            color: Theme.muted
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.lineGap
                            TextLabel {
                                objectName: "counterpartyTitle"
                                Layout.fillWidth: true
                                text: counterpartyCard.title
                                font.pixelSize: Theme.rowTitleSize
                                font.weight: state_.hasCounterparty ? Font.Medium : Font.Normal
                                color: state_.hasCounterparty ? Theme.textOnSurface : Theme.muted
                                elide: Text.ElideRight
                            }
                            TextLabel {
                                objectName: "counterpartyBalance"
                                Layout.fillWidth: true
                                visible: text !== ""
                                text: counterpartyCard.subtitle
                                font.pixelSize: Theme.smallSize
                                color: Theme.muted
                            }
                        }
                        Icon {
                            name: "chevron_right"
                            color: Theme.muted
                        }
                    }
                }

                FormField {
                    id: amountField
                    objectName: "paymentAmount"
                    Layout.fillWidth: true
                    label: "Summa (so'm)"
                    text: state_.amount
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onEdited: text => state_.amount = text
                    // A valid amount pays at once; otherwise on to the comment.
                    onAccepted: state_.amountValid ? state_.save() : commentField.forceActiveFocus()
                    focus: true
                    Component.onCompleted: forceActiveFocus()
                }

                FormField {
                    id: commentField
                    objectName: "paymentComment"
                    Layout.fillWidth: true
                    label: "Izoh (ixtiyoriy)"
                    text: state_.comment
                    onEdited: text => state_.comment = text
                    onAccepted: state_.save()
                }

                Card {
                    id: receivingCard
                    objectName: "receivingCard"
                    title: state_.receivingTitle
                    subtitle: state_.receivingSubtitle
                    onClicked: state_.pickReceiving()
                    contentItem: RowLayout {
                        spacing: 1.5 * Theme.unit
                        Icon {
                            name: "link"
                            color: state_.linked ? Theme.primary : Theme.muted
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.lineGap
                            TextLabel {
                                objectName: "receivingTitle"
                                Layout.fillWidth: true
                                text: receivingCard.title
                                font.pixelSize: Theme.rowTitleSize
                                color: state_.linked ? Theme.textOnSurface : Theme.muted
                                elide: Text.ElideRight
                            }
                            TextLabel {
                                objectName: "receivingSubtitle"
                                Layout.fillWidth: true
                                visible: state_.linked
                                text: receivingCard.subtitle
                                font.pixelSize: Theme.smallSize
                                color: Theme.muted
                                elide: Text.ElideRight
                            }
                        }
                        Icon {
                            visible: !state_.linked
                            name: "chevron_right"
                            color: Theme.muted
                        }
                        ToolButton {
                            objectName: "clearReceiving"
                            visible: state_.linked
                            Accessible.name: "Tozalash"
                            onClicked: state_.clearReceiving()
                            Icon {
                                anchors.centerIn: parent
                                name: "close"
                            }
                        }
                    }
                }

                FilledButton {
                    objectName: "savePayment"
                    Layout.fillWidth: true
                    iconName: "save"
                    text: "Saqlash"
                    busy: state_.saving
                    onClicked: state_.save()
                }

                Item {
                    Layout.preferredHeight: Theme.unit
                }
            }
        }
    }
}
