import QtQuick
import Dorvexa.Ui

// The group call's page: its title for now, the call itself comes later.
PlaceholderScreen {
    property string channelId
    property string callId
    property string myUserId
    property bool video: false

    objectName: "groupCallScreen"
    screenTitle: title
}
