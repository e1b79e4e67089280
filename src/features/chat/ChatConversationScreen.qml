import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Chat
import Dorvexa.Ui

// One conversation: the messages with their media, the newest at the
// bottom, and the composer; the app bar leads to the scheduled messages
// and, in a group, to its settings.
Page {
    id: page

    property string channelId
    // Undefined for a group.
    property var online
    property bool isGroup: false
    readonly property alias screenState: state_

    objectName: "chatConversationScreen"

    ChatConversationScreenState {
        id: state_
        channelId: page.channelId
        title: page.title
        online: page.online
        isGroup: page.isGroup
        onScrollToBottom: Qt.callLater(list.jumpToEnd)
    }

    header: ToolBar {
        Material.background: Theme.barSurface
        Material.foreground: Theme.textOnSurface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            anchors.rightMargin: Theme.unit
            spacing: Theme.unit

            AppBarAction {
                objectName: "backButton"
                label: "Orqaga"
                iconName: "arrow_back"
                onClicked: Navigator.maybePop()
            }
            Column {
                Layout.fillWidth: true
                TextLabel {
                    objectName: "pageTitle"
                    width: parent.width
                    text: page.title
                    font.pixelSize: Theme.headingSize - 1
                    elide: Text.ElideRight
                }
                TextLabel {
                    objectName: "onlineLine"
                    visible: page.online !== undefined && page.online !== null
                    text: page.online === true ? "Online" : "Offline"
                    color: page.online === true ? Theme.primarySoft : Theme.muted
                    font.pixelSize: Theme.captionSize
                }
            }
            AppBarAction {
                objectName: "scheduledButton"
                label: "Rejalashtirilgan xabarlar"
                iconName: "schedule"
                onClicked: state_.showScheduled()
            }
            AppBarAction {
                objectName: "voiceCallButton"
                label: "Ovozli qo'ng'iroq"
                iconName: "call"
                onClicked: state_.startCall(false)
            }
            AppBarAction {
                objectName: "videoCallButton"
                label: "Video qo'ng'iroq"
                iconName: "videocam"
                onClicked: state_.startCall(true)
            }
            AppBarAction {
                objectName: "groupSettingsButton"
                visible: page.isGroup
                label: "Guruh sozlamalari"
                iconName: "group"
                onClicked: state_.openGroupInfo()
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "conversationSpinner"
                anchors.centerIn: parent
                running: state_.loading
                visible: running
            }
            StateView {
                anchors.centerIn: parent
                width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
                visible: !state_.loading && state_.error !== ""
                source: state_
            }
            TextLabel {
                objectName: "noMessages"
                anchors.centerIn: parent
                visible: !state_.loading && state_.error === "" && list.count === 0
                text: "Xabar yo'q. Birinchi bo'lib yozing!"
                color: Theme.muted
            }
            ListView {
                id: list

                function jumpToEnd() {
                    if (count > 0)
                        positionViewAtEnd();
                }
                function report() {
                    state_.listAttached = visible && count > 0;
                    state_.distanceFromEnd = Math.max(0, contentHeight + originY - contentY - height);
                }

                objectName: "messageList"
                anchors.fill: parent
                visible: !state_.loading && count > 0
                clip: true
                topMargin: Theme.unit
                bottomMargin: Theme.unit
                spacing: Theme.unit
                model: state_.messages
                ScrollBar.vertical: ScrollBar {}
                onContentYChanged: report()
                onContentHeightChanged: report()
                onHeightChanged: report()
                onVisibleChanged: report()
                delegate: MessageBubble {
                    width: ListView.view.width - 2 * Theme.unit
                    x: Theme.unit
                    noteSize: Math.max(140, Math.min(210, list.width / 2))
                    onLiked: if (!model.isCall) state_.like(index)
                    onRemoveAsked: if (!model.isCall) state_.remove(index)
                    onReacted: emoji => state_.react(index, emoji)
                    onCallTapped: state_.startCall(true)
                    onMediaOpened: url => state_.openMedia(url)
                }
            }
        }

        ChatComposer {
            Layout.fillWidth: true
            screenState: state_
        }
    }
}
