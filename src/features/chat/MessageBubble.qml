import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One message: its day above it when the day changes, then a call pill, or
// a box with the sender, the text, the time and the reaction chips. Others'
// messages stand after their avatar and keep 40 px free at the right.
Column {
    id: item

    required property var model
    required property int index
    property real maxBubbleWidth: width * 0.74

    signal liked
    signal removeAsked
    signal reacted(string emoji)
    signal callTapped

    spacing: Theme.unit

    Rectangle {
        objectName: "daySeparator"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: item.model.separator !== ""
        width: dayText.implicitWidth + 3 * Theme.unit
        height: dayText.implicitHeight + Theme.unit
        radius: 12
        color: Theme.tint(Theme.shade, 0.35)
        TextLabel {
            id: dayText
            objectName: "dayText"
            anchors.centerIn: parent
            text: item.model.separator
            color: Theme.textOnPrimary
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
        }
    }

    // A call message: a pill; a tap starts a new video call in the channel.
    Rectangle {
        objectName: "callPill"
        visible: item.model.isCall
        x: item.model.mine ? item.width - width : 0
        width: pillRow.implicitWidth + 3 * Theme.unit
        height: pillRow.implicitHeight + 1.5 * Theme.unit
        radius: 14
        color: Theme.tint(Theme.success, 0.15)
        border.color: Theme.success
        Row {
            id: pillRow
            anchors.centerIn: parent
            spacing: Theme.unit
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "videocam"
                size: 2.25 * Theme.unit
                color: Theme.success
            }
            TextLabel {
                objectName: "callText"
                anchors.verticalCenter: parent.verticalCenter
                text: (item.model.senderName !== "" ? item.model.senderName + ": " : "") + item.model.text
                color: Theme.success
                font.weight: Font.DemiBold
            }
        }
        TapHandler {
            onTapped: item.callTapped()
        }
    }

    Row {
        visible: !item.model.isCall
        x: item.model.mine ? item.width - width : 0
        spacing: 0.75 * Theme.unit

        Avatar {
            objectName: "senderAvatar"
            visible: !item.model.mine
            anchors.bottom: parent.bottom
            size: 28
            name: item.model.senderName
            source: item.model.avatar
            foreground: Theme.indigo
        }

        Rectangle {
            id: bubble

            objectName: "bubble"
            readonly property color ink: item.model.mine ? Theme.textOnPrimary : Theme.textOnSurface
            readonly property real room: item.maxBubbleWidth - (item.model.mine ? 0 : 28 + 6 + 40)

            width: Math.min(room, content.implicitWidth + 2 * Theme.unit)
            height: content.implicitHeight + 1.5 * Theme.unit
            radius: 14
            color: item.model.mine ? Theme.primary : Theme.surfaceVariant

            Column {
                id: content
                x: Theme.unit
                y: 0.75 * Theme.unit
                width: bubble.width - 2 * Theme.unit
                spacing: Theme.lineGap

                TextLabel {
                    objectName: "senderName"
                    visible: !item.model.mine
                    text: item.model.senderName
                    color: Theme.tint(bubble.ink, 0.8)
                    font.pixelSize: Theme.tinySize + 1
                    font.weight: Font.Bold
                }
                TextLabel {
                    objectName: "messageText"
                    width: Math.min(implicitWidth, bubble.room - 2 * Theme.unit)
                    text: item.model.text
                    color: bubble.ink
                    wrapMode: Text.Wrap
                }
                Row {
                    spacing: Theme.unit
                    TextLabel {
                        objectName: "messageTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: item.model.time
                        color: Theme.tint(bubble.ink, 0.6)
                        font.pixelSize: Theme.tinySize
                    }
                    Repeater {
                        model: item.model.reactions
                        delegate: Rectangle {
                            required property var modelData

                            objectName: "reactionChip"
                            width: chipText.implicitWidth + 1.5 * Theme.unit
                            height: chipText.implicitHeight + Theme.lineGap * 2
                            radius: 10
                            color: modelData.mine ? Theme.tint(Theme.loss, 0.18) : Theme.tint(bubble.ink, 0.08)
                            Accessible.role: Accessible.Button
                            Accessible.name: modelData.label
                            TextLabel {
                                id: chipText
                                anchors.centerIn: parent
                                text: modelData.label
                                color: bubble.ink
                                font.pixelSize: Theme.tinySize + 1
                            }
                            TapHandler {
                                onTapped: item.reacted(modelData.emoji)
                            }
                        }
                    }
                }
            }

            TapHandler {
                onDoubleTapped: item.liked()
                onLongPressed: {
                    if (item.model.mine)
                        item.removeAsked()
                }
            }
        }
    }
}
