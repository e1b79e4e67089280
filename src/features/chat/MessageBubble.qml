import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Chat
import Dorvexa.Ui

// One message: its day above it when the day changes, then a call pill, or
// a box with the sender, the text, the time and the reaction chips. Others'
// messages stand after their avatar and keep 40 px free at the right.
Column {
    id: message

    required property var model
    required property int index
    property real maxBubbleWidth: width * 0.74
    // A video note's circle: half the list's width within 140 .. 210 px.
    property real noteSize: 140
    // The media fields, safe while the delegate is being torn down.
    readonly property string mediaUrl: model ? model.mediaUrl : ""
    readonly property var durationMs: model ? model.durationMs : undefined

    signal liked
    signal removeAsked
    signal reacted(string emoji)
    signal callTapped
    // A video's link to hand to the system.
    signal mediaOpened(string url)

    spacing: Theme.unit

    Rectangle {
        objectName: "daySeparator"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: message.model.separator !== ""
        width: dayText.implicitWidth + 3 * Theme.unit
        height: dayText.implicitHeight + Theme.unit
        radius: 12
        color: Theme.tint(Theme.shade, 0.35)
        TextLabel {
            id: dayText
            objectName: "dayText"
            anchors.centerIn: parent
            text: message.model.separator
            color: Theme.textOnPrimary
            font.pixelSize: Theme.captionSize
            font.weight: Font.Medium
        }
    }

    // A call message: a pill; a tap starts a new video call in the channel.
    Rectangle {
        objectName: "callPill"
        visible: message.model.isCall
        x: message.model.mine ? message.width - width : 0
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
                text: (message.model.senderName !== "" ? message.model.senderName + ": " : "") + message.model.text
                color: Theme.success
                font.weight: Font.DemiBold
            }
        }
        TapHandler {
            onTapped: message.callTapped()
        }
    }

    // A video note: no box, the sender above and the time below.
    Row {
        objectName: "videoNoteRow"
        visible: message.model.media === "VIDEO_NOTE"
        x: message.model.mine ? message.width - width : 0
        spacing: 0.75 * Theme.unit

        Avatar {
            visible: !message.model.mine
            anchors.bottom: parent.bottom
            size: 28
            name: message.model.senderName
            source: message.model.avatar
            foreground: Theme.indigo
        }
        Column {
            spacing: Theme.lineGap
            TextLabel {
                visible: !message.model.mine
                text: message.model.senderName
                color: Theme.tint(Theme.textOnSurface, 0.7)
                font.pixelSize: Theme.tinySize + 1
                font.weight: Font.Bold
            }
            Loader {
                active: message.model.media === "VIDEO_NOTE"
                sourceComponent: VideoNoteBubble {
                    url: message.mediaUrl
                    durationMs: message.durationMs
                    size: message.noteSize
                    onOpened: url => message.mediaOpened(url)
                }
            }
            TextLabel {
                anchors.right: message.model.mine ? parent.right : undefined
                text: message.model.time
                color: Theme.tint(Theme.textOnSurface, 0.5)
                font.pixelSize: Theme.tinySize
            }
            TapHandler {
                onDoubleTapped: message.liked()
                onLongPressed: {
                    if (message.model.mine)
                        message.removeAsked()
                }
            }
        }
    }

    Row {
        visible: !message.model.isCall && message.model.media !== "VIDEO_NOTE"
        x: message.model.mine ? message.width - width : 0
        spacing: 0.75 * Theme.unit

        Avatar {
            objectName: "senderAvatar"
            visible: !message.model.mine
            anchors.bottom: parent.bottom
            size: 28
            name: message.model.senderName
            source: message.model.avatar
            foreground: Theme.indigo
        }

        Rectangle {
            id: bubble

            objectName: "bubble"
            readonly property color ink: message.model.mine ? Theme.textOnPrimary : Theme.textOnSurface
            readonly property real room: message.maxBubbleWidth - (message.model.mine ? 0 : 28 + 6 + 40)

            width: Math.min(room, content.implicitWidth + 2 * Theme.unit)
            height: content.implicitHeight + 1.5 * Theme.unit
            radius: 14
            color: message.model.mine ? Theme.primary : Theme.surfaceVariant

            Column {
                id: content
                x: Theme.unit
                y: 0.75 * Theme.unit
                width: bubble.width - 2 * Theme.unit
                spacing: Theme.lineGap

                TextLabel {
                    objectName: "senderName"
                    visible: !message.model.mine
                    text: message.model.senderName
                    color: Theme.tint(bubble.ink, 0.8)
                    font.pixelSize: Theme.tinySize + 1
                    font.weight: Font.Bold
                }
                TextLabel {
                    objectName: "messageText"
                    visible: message.model.media === ""
                    width: Math.min(implicitWidth, bubble.room - 2 * Theme.unit)
                    text: message.model.text
                    color: bubble.ink
                    wrapMode: Text.Wrap
                }
                Loader {
                    active: message.model.media === "VOICE"
                    visible: active
                    sourceComponent: VoiceMessageBubble {
                        url: message.mediaUrl
                        durationMs: message.durationMs
                        color: bubble.ink
                    }
                }
                Loader {
                    active: message.model.media === "VIDEO"
                    visible: active
                    sourceComponent: VideoMessageBubble {
                        url: message.mediaUrl
                        onOpened: url => message.mediaOpened(url)
                    }
                }
                Loader {
                    active: message.model.media === "IMAGE"
                    visible: active
                    sourceComponent: ImageMessageBubble {
                        url: message.mediaUrl
                    }
                }
                TextLabel {
                    objectName: "mediaCaption"
                    visible: message.model.media !== "" && message.model.caption !== ""
                    width: Math.min(implicitWidth, bubble.room - 2 * Theme.unit)
                    text: message.model.caption
                    color: bubble.ink
                    wrapMode: Text.Wrap
                }
                Row {
                    spacing: Theme.unit
                    TextLabel {
                        objectName: "messageTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: message.model.time
                        color: Theme.tint(bubble.ink, 0.6)
                        font.pixelSize: Theme.tinySize
                    }
                    Repeater {
                        model: message.model.reactions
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
                                onTapped: message.reacted(modelData.emoji)
                            }
                        }
                    }
                }
            }

            TapHandler {
                onDoubleTapped: message.liked()
                onLongPressed: {
                    if (message.model.mine)
                        message.removeAsked()
                }
            }
        }
    }
}
