import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
    property bool outgoing: false
    readonly property alias screenState: state_
    readonly property color translucent: Theme.tint(Theme.textOnPrimary, 0.2)
    readonly property color translucentLight: Theme.tint(Theme.textOnPrimary, 0.35)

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
        outgoing: page.outgoing
        localSink: localView.videoSink
        remoteSink: remoteView.videoSink
    }

    VideoOutput {
        id: remoteView
        objectName: "remoteVideo"
        anchors.fill: parent
        visible: state_.showRemoteVideo
        fillMode: VideoOutput.PreserveAspectCrop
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
    VideoOutput {
        id: localView
        objectName: "localPreview"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2 * Theme.unit
        width: 110
        height: 150
        visible: state_.showPreview
        fillMode: VideoOutput.PreserveAspectFit
        transform: Scale {
            origin.x: localView.width / 2
            xScale: state_.frontCamera ? -1 : 1
        }
    }

    ColumnLayout {
        objectName: "controls"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 4 * Theme.unit
        visible: !state_.starting
        spacing: 3 * Theme.unit

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 3 * Theme.unit
            CallButton {
                objectName: "speakerButton"
                size: 48
                iconSize: 22
                label: "Karnay"
                iconName: state_.speakerOn ? "volume_up" : "hearing"
                fill: state_.speakerOn ? page.translucentLight : page.translucent
                onClicked: state_.toggleSpeaker()
            }
            CallButton {
                objectName: "switchCameraButton"
                visible: page.video
                size: 48
                iconSize: 22
                label: "Kamerani almashtirish"
                iconName: "switch_camera"
                fill: page.translucent
                onClicked: state_.switchCamera()
            }
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 4 * Theme.unit
            CallButton {
                objectName: "micButton"
                label: "Mikrofon"
                iconName: state_.micOn ? "mic" : "mic_off"
                fill: state_.micOn ? page.translucent : Theme.loss
                onClicked: state_.toggleMic()
            }
            CallButton {
                objectName: "hangupButton"
                label: "Qo'ng'iroqni tugatish"
                iconName: "call_end"
                fill: Theme.loss
                onClicked: state_.hangup()
            }
            CallButton {
                objectName: "cameraButton"
                visible: page.video
                label: "Kamera"
                iconName: state_.camOn ? "videocam" : "videocam_off"
                fill: state_.camOn ? page.translucent : Theme.loss
                enabled: !state_.cameraMissing
                onClicked: state_.toggleCam()
            }
        }
    }
}
