import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// One message: the user's on the right in blue, everything else on the left;
// a photo sent with a question above its text.
Item {
    id: row

    required property string text
    required property bool fromUser
    required property url imageUrl
    property real maxBubbleWidth: width * 0.8

    implicitHeight: bubble.height

    Rectangle {
        id: bubble
        objectName: row.fromUser ? "userBubble" : "assistantBubble"

        readonly property real inner: Math.min(row.maxBubbleWidth, row.width - 2 * Theme.pagePadding)
                                      - 2 * Theme.pagePadding
        anchors.right: row.fromUser ? parent.right : undefined
        anchors.left: row.fromUser ? undefined : parent.left
        anchors.rightMargin: Theme.pagePadding
        anchors.leftMargin: Theme.pagePadding
        // A pixel of room, so a rounded-down width does not wrap the last word.
        width: Math.max(Math.min(Math.ceil(label.implicitWidth) + Theme.hairline, inner),
                        photo.visible ? photo.width : 0)
               + 2 * Theme.pagePadding
        height: content.implicitHeight + 2 * Theme.gap
        radius: Theme.radiusLarge
        color: row.fromUser ? Theme.primary : Theme.surfaceVariant

        ColumnLayout {
            id: content
            x: Theme.pagePadding
            y: Theme.gap
            width: bubble.width - 2 * Theme.pagePadding
            spacing: Theme.unit

            RoundedImage {
                id: photo
                objectName: "bubblePhoto"
                visible: row.imageUrl.toString() !== ""
                Layout.preferredWidth: 160
                Layout.preferredHeight: 160
                width: 160
                source: row.imageUrl
                radius: Theme.radius
            }
            TextLabel {
                id: label
                objectName: "bubbleText"
                Layout.fillWidth: true
                text: row.text
                wrapMode: Text.Wrap
                // The kit's body size stands for the message text size.
                font.pixelSize: Theme.bodySize
                color: row.fromUser ? Theme.textOnPrimary : Theme.textOnSurface
            }
        }
    }
}
