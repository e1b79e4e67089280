import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Auth
import Dorvexa.Ui

// The accounts saved on this device: pick one to continue with, remove one,
// or sign in with another.
Page {
    id: page
    objectName: "lockScreen"

    LockScreenState {
        id: lock
    }

    AuthFrame {
        anchors.fill: parent
        maxWidth: 420

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "lock"
            size: 56
            color: Theme.primary
        }

        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "DORVEXA — qulflangan"
            font.pixelSize: Theme.headlineSize
            font.bold: true
        }
        TextLabel {
            Layout.alignment: Qt.AlignHCenter
            text: "Davom etish uchun sotuvchini tanlang"
            color: Theme.muted
        }

        Repeater {
            model: lock.accounts

            delegate: Pane {
                id: card
                // `model` rather than one property per role: "id" cannot name a property.
                required property var model

                Layout.fillWidth: true
                padding: 0

                background: Rectangle {
                    radius: 12
                    color: Theme.surface
                    border.color: Theme.divider
                }

                ItemDelegate {
                    objectName: "account_" + card.model.id
                    width: parent.width
                    Accessible.name: card.model.name !== "" ? card.model.name : card.model.subtitle
                    onClicked: lock.select(card.model.id)

                    contentItem: RowLayout {
                        spacing: 2 * Theme.unit

                        Avatar {
                            size: 5 * Theme.unit
                            name: card.model.name
                            initial: card.model.initial
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.lineGap
                            TextLabel {
                                Layout.fillWidth: true
                                text: card.model.name
                                textFormat: Text.PlainText
                                elide: Label.ElideRight
                            }
                            TextLabel {
                                Layout.fillWidth: true
                                text: card.model.subtitle
                                color: Theme.muted
                                font.pixelSize: Theme.captionSize
                                elide: Label.ElideRight
                            }
                        }
                        ToolButton {
                            objectName: "accountMenuButton"
                            Accessible.name: "Show menu"

                            Icon {
                                anchors.centerIn: parent
                                name: "more_vert"
                            }
                            onClicked: menu.open()

                            Menu {
                                id: menu
                                MenuItem {
                                    objectName: "removeAccount"
                                    text: "Hisobni olib tashlash"
                                    onTriggered: lock.remove(card.model.id)
                                }
                            }
                        }
                    }
                }
            }
        }

        Button {
            objectName: "addAccountButton"
            Layout.alignment: Qt.AlignHCenter
            text: "Boshqa hisob bilan kirish"
            flat: true
            leftPadding: 5.5 * Theme.unit
            rightPadding: 2.5 * Theme.unit
            onClicked: lock.addAccount()

            background: Rectangle {
                implicitHeight: 40
                radius: height / 2
                color: "transparent"
                border.color: Theme.outline
            }

            Icon {
                anchors.left: parent.left
                anchors.leftMargin: 2 * Theme.unit
                anchors.verticalCenter: parent.verticalCenter
                name: "person_add"
                size: 18
            }
        }
    }
}
