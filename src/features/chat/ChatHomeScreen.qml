import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Chat
import Dorvexa.Ui

// The staff chat: the user's conversations with the assistant first, and
// the other staff with their online state.
Page {
    id: page

    readonly property alias screenState: state_

    objectName: "chatHomeScreen"

    ChatHomeScreenState {
        id: state_
    }

    header: ColumnLayout {
        spacing: 0

        AppBar {
            Layout.fillWidth: true
            title: "Muloqot"
            backVisible: true
        }
        TabBar {
            id: tabs

            objectName: "chatTabs"
            Layout.fillWidth: true
            TabButton {
                objectName: "channelsTab"
                text: "Suhbatlar"
                font.capitalization: Font.MixedCase
            }
            TabButton {
                objectName: "usersTab"
                text: "Xodimlar"
                font.capitalization: Font.MixedCase
            }
        }
    }

    BusyIndicator {
        objectName: "chatHomeSpinner"
        anchors.centerIn: parent
        running: state_.loading
        visible: running
    }

    StateView {
        objectName: "chatHomeState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        visible: !state_.loading && state_.error !== ""
        source: state_
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex
        visible: !state_.loading && state_.error === ""

        // Conversations: the assistant, then each channel in the server's order.
        Item {
            ListView {
                id: channelList

                objectName: "channelList"
                anchors.fill: parent
                clip: true
                model: state_.channels
                boundsBehavior: Flickable.DragAndOvershootBounds
                ScrollBar.vertical: ScrollBar {}
                header: Column {
                    width: ListView.view.width

                    ListRow {
                        objectName: "assistantRow"
                        width: parent.width
                        title: "AI Yordamchi"
                        subtitle: "Savdo, qoldiq, hisobot — tabiiy tilda so'rang"
                        chevron: true
                        font.weight: Font.DemiBold
                        leading: Component {
                            Rectangle {
                                implicitWidth: 5 * Theme.unit
                                implicitHeight: 5 * Theme.unit
                                radius: width / 2
                                color: Theme.accentBlue
                                Icon {
                                    anchors.centerIn: parent
                                    name: "auto_awesome"
                                    color: Theme.textOnPrimary
                                }
                            }
                        }
                        onClicked: state_.openAssistant()
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        visible: channelList.count > 0
                        color: Theme.divider
                    }
                }
                // Room for the floating button under the last row.
                footer: Item {
                    height: 10 * Theme.unit
                }
                delegate: Column {
                    id: channel

                    required property var model
                    required property int index

                    width: ListView.view.width

                    ListRow {
                        objectName: "channel_" + channel.model.id
                        width: parent.width
                        title: channel.model.title
                        subtitle: channel.model.lastText
                        leading: Component {
                            ChatAvatar {
                                name: channel.model.isGroup ? "" : channel.model.title
                                source: channel.model.avatar
                                isGroup: channel.model.isGroup
                                online: channel.model.online
                            }
                        }
                        onClicked: state_.openChannel(channel.index)

                        Rectangle {
                            objectName: "unreadBadge"
                            visible: channel.model.unread !== ""
                            implicitWidth: Math.max(22, badgeText.implicitWidth + Theme.unit)
                            implicitHeight: 22
                            radius: height / 2
                            color: Theme.loss
                            TextLabel {
                                id: badgeText
                                objectName: "unreadText"
                                anchors.centerIn: parent
                                text: channel.model.unread
                                color: Theme.textOnPrimary
                                font.pixelSize: Theme.tinySize + 1
                            }
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        visible: channel.index < channelList.count - 1
                        color: Theme.divider
                    }
                }
            }
            PullToRefresh {
                target: channelList
                onRefresh: state_.reload()
            }
        }

        // Staff.
        Item {
            TextLabel {
                objectName: "noStaff"
                anchors.centerIn: parent
                visible: userList.count === 0
                text: "Boshqa xodim yo'q"
                color: Theme.muted
            }
            ListView {
                id: userList

                objectName: "userList"
                anchors.fill: parent
                visible: count > 0
                clip: true
                model: state_.users
                boundsBehavior: Flickable.DragAndOvershootBounds
                ScrollBar.vertical: ScrollBar {}
                footer: Item {
                    height: 10 * Theme.unit
                }
                delegate: Column {
                    id: user

                    required property var model
                    required property int index

                    width: ListView.view.width

                    ListRow {
                        objectName: "user_" + user.model.id
                        width: parent.width
                        title: user.model.name
                        subtitle: user.model.online ? "Online" : "Offline"
                        subtitleColor: user.model.online ? Theme.primary : Theme.muted
                        subtitleSize: Theme.captionSize
                        leading: Component {
                            ChatAvatar {
                                name: user.model.name
                                online: user.model.online
                            }
                        }
                        onClicked: state_.openDm(user.index)

                        Icon {
                            name: "chat_bubble_outline"
                            color: Theme.muted
                        }
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        visible: user.index < userList.count - 1
                        color: Theme.divider
                    }
                }
            }
            PullToRefresh {
                target: userList
                enabled: userList.count > 0
                onRefresh: state_.reload()
            }
        }
    }

    FloatingButton {
        objectName: "newGroupButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 2 * Theme.unit
        text: "Guruh"
        iconName: "group_add"
        onClicked: state_.newGroup()
    }
}
