import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// The controls of both call pages: loudspeaker and (video) switch camera
// above; microphone, hang up and (video) camera below.
ColumnLayout {
    id: controls

    // The page's state: micOn, camOn, speakerOn, cameraMissing and the toggles.
    required property QtObject callState
    required property bool video
    readonly property color translucent: Theme.tint(Theme.textOnPrimary, 0.2)
    readonly property color translucentLight: Theme.tint(Theme.textOnPrimary, 0.35)

    objectName: "controls"
    spacing: 3 * Theme.unit

    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 3 * Theme.unit
        CallButton {
            objectName: "speakerButton"
            size: 48
            iconSize: 22
            label: "Karnay"
            iconName: controls.callState.speakerOn ? "volume_up" : "hearing"
            fill: controls.callState.speakerOn ? controls.translucentLight : controls.translucent
            onClicked: controls.callState.toggleSpeaker()
        }
        CallButton {
            objectName: "switchCameraButton"
            visible: controls.video
            size: 48
            iconSize: 22
            label: "Kamerani almashtirish"
            iconName: "switch_camera"
            fill: controls.translucent
            onClicked: controls.callState.switchCamera()
        }
    }
    Row {
        Layout.alignment: Qt.AlignHCenter
        spacing: 4 * Theme.unit
        CallButton {
            objectName: "micButton"
            label: "Mikrofon"
            iconName: controls.callState.micOn ? "mic" : "mic_off"
            fill: controls.callState.micOn ? controls.translucent : Theme.loss
            onClicked: controls.callState.toggleMic()
        }
        CallButton {
            objectName: "hangupButton"
            label: "Qo'ng'iroqni tugatish"
            iconName: "call_end"
            fill: Theme.loss
            onClicked: controls.callState.hangup()
        }
        CallButton {
            objectName: "cameraButton"
            visible: controls.video
            label: "Kamera"
            iconName: controls.callState.camOn ? "videocam" : "videocam_off"
            fill: controls.callState.camOn ? controls.translucent : Theme.loss
            enabled: !controls.callState.cameraMissing
            onClicked: controls.callState.toggleCam()
        }
    }
}
