import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Calls
import Dorvexa.Ui

// An incoming call over the whole window: who calls, and a red "Rad etish"
// and a green "Qabul qilish". A click beside the buttons closes nothing;
// Escape counts as declining.
Item {
    id: dialog

    property string messageId
    property string channelId
    property string callerName
    property string title
    property string callId
    property bool isGroup: false
    readonly property bool closesOnScrim: false
    readonly property alias screenState: state_

    objectName: "ringingDialog"
    width: parent ? parent.width : implicitWidth
    height: parent ? parent.height : implicitHeight
    implicitWidth: 400
    implicitHeight: 400
    Accessible.role: Accessible.Dialog
    Accessible.name: state_.line

    RingingDialogState {
        id: state_
        messageId: dialog.messageId
        channelId: dialog.channelId
        callerName: dialog.callerName
        title: dialog.title
        callId: dialog.callId
        isGroup: dialog.isGroup
    }

    // Darkens the window's scrim further, so the white texts read on any page.
    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 60 * Theme.unit)
        spacing: 2 * Theme.unit

        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: "videocam"
            size: 10 * Theme.unit
            color: Theme.textOnPrimary
        }
        Text {
            objectName: "ringingTitle"
            Layout.fillWidth: true
            text: dialog.title
            textFormat: Text.PlainText
            color: Theme.textOnPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.displaySize
            font.weight: Font.Bold
        }
        Text {
            objectName: "ringingLine"
            Layout.fillWidth: true
            text: state_.line
            textFormat: Text.PlainText
            color: Theme.textOnPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.subtitleSize
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 5 * Theme.unit
            spacing: 0

            Item {
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: Theme.unit
                CallButton {
                    objectName: "declineButton"
                    Layout.alignment: Qt.AlignHCenter
                    size: 9 * Theme.unit
                    iconSize: 4 * Theme.unit
                    fill: Theme.loss
                    iconName: "call_end"
                    label: "Rad etish"
                    onClicked: state_.decline()
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Rad etish"
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.bodySize
                    Accessible.ignored: true
                }
            }
            Item {
                Layout.fillWidth: true
            }
            ColumnLayout {
                spacing: Theme.unit
                CallButton {
                    objectName: "acceptButton"
                    Layout.alignment: Qt.AlignHCenter
                    size: 9 * Theme.unit
                    iconSize: 4 * Theme.unit
                    fill: Theme.gain
                    iconName: "videocam"
                    label: "Qabul qilish"
                    onClicked: state_.accept()
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Qabul qilish"
                    color: Theme.textOnPrimary
                    font.pixelSize: Theme.bodySize
                    Accessible.ignored: true
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }
}
