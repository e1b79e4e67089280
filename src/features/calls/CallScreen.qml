import QtQuick
import QtQuick.Controls
import QtMultimedia
import Dorvexa.Calls
import Dorvexa.Ui

// A one-to-one voice or video call on a black page: the other person's
// video or name card, the own preview at the top right, the controls below.
Page {
    id: page

    property string channelId
    property string callId
    property bool isCaller: false
    property bool video: false
    property bool isGroup: false
    readonly property alias screenState: state_

    objectName: "callScreen"
    background: Rectangle {
        color: Theme.shade
    }

    CallScreenState {
        id: state_
        channelId: page.channelId
        callId: page.callId
        title: page.title
        isCaller: page.isCaller
        video: page.video
        isGroup: page.isGroup
        localSink: localView.item ? localView.item.videoSink : null
        remoteSink: remoteView.item ? remoteView.item.videoSink : null
    }

    // The views come once the engine has started (a view would start it
    // on the UI thread), and only in a video call: each view makes its own
    // GL context on the UI thread, a frozen frame a voice call need not pay.
    Loader {
        id: remoteView
        anchors.fill: parent
        active: state_.mediaReady && page.video
        sourceComponent: VideoOutput {
            objectName: "remoteVideo"
            visible: state_.showRemoteVideo
            fillMode: VideoOutput.PreserveAspectCrop
        }
    }

    Column {
        objectName: "nameCard"
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -8 * Theme.unit
        visible: !state_.showRemoteVideo
        spacing: 2 * Theme.unit

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 15 * Theme.unit
            height: width
            radius: width / 2
            color: Theme.indigo
            TextLabel {
                objectName: "initial"
                anchors.centerIn: parent
                text: state_.initial
                // The dark look's indigo is pale: a dark letter reads on it.
                color: Theme.dark ? Theme.textOnInverse : Theme.textOnPrimary
                font.pixelSize: Theme.displaySize * 2
                font.weight: Font.DemiBold
            }
        }
        TextLabel {
            objectName: "callTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, page.width - 4 * Theme.unit)
            text: page.title
            elide: Text.ElideRight
            color: Theme.textOnPrimary
            font.pixelSize: Theme.headlineSize
            font.weight: Font.DemiBold
        }
        TextLabel {
            objectName: "statusLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: state_.statusLine
            color: Theme.tint(Theme.textOnPrimary, 0.7)
            font.pixelSize: Theme.subtitleSize
        }
    }

    // The own camera, the whole picture fitted in, mirrored for the front camera.
    Loader {
        id: localView
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2 * Theme.unit
        width: 110
        height: 150
        active: state_.mediaReady && page.video
        sourceComponent: VideoOutput {
            id: preview
            objectName: "localPreview"
            visible: state_.showPreview
            fillMode: VideoOutput.PreserveAspectFit
            transform: Scale {
                origin.x: preview.width / 2
                xScale: state_.frontCamera ? -1 : 1
            }
        }
    }

    CallControls {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 4 * Theme.unit
        visible: !state_.starting
        callState: state_
        video: page.video
    }
}
