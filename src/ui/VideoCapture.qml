import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Dorvexa.Core

// The camera's picture live and a button that starts and stops a video
// (H.264 in MPEG-4); a navigator page that closes with the video's file
// (saved in `folder`), or with nothing when left by back or Escape.
Page {
    id: page

    property string folder
    // The camera starts only when asked.
    property bool live: false
    property bool failed: false
    property string path
    readonly property var recorder: session.item ? session.item.recorder : null
    readonly property bool recording: recorder !== null && recorder.recorderState === MediaRecorder.RecordingState

    function toggle() {
        if (recording) {
            recorder.stop();
            return;
        }
        path = folder + "/video_" + Date.now() + ".mp4";
        recorder.outputLocation = Media.fileUrl(path);
        recorder.record();
    }

    objectName: "videoCapture"

    header: AppBar {
        title: "Video suratga olish"
        backVisible: true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
    }

    Loader {
        id: session
        anchors.fill: parent
        active: page.live
        sourceComponent: Item {
            readonly property alias recorder: recorder

            CaptureSession {
                camera: Camera {
                    active: true
                    onErrorOccurred: (error, message) => page.failed = true
                }
                audioInput: AudioInput {}
                recorder: MediaRecorder {
                    id: recorder
                    mediaFormat {
                        fileFormat: MediaFormat.MPEG4
                        videoCodec: MediaFormat.VideoCodec.H264
                        audioCodec: MediaFormat.AudioCodec.AAC
                    }
                    onRecorderStateChanged: {
                        if (recorderState === MediaRecorder.StoppedState && page.path !== "")
                            Navigator.pop(page.path);
                    }
                    onErrorOccurred: (error, message) => page.failed = true
                }
                videoOutput: preview
            }
            VideoOutput {
                id: preview
                anchors.fill: parent
            }
        }
    }

    TextLabel {
        objectName: "cameraError"
        anchors.centerIn: parent
        visible: page.failed || !page.live
        text: "Kamera ishlamayapti"
        color: Theme.textOnPrimary
    }

    FilledButton {
        objectName: "recordVideoButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3 * Theme.unit
        width: 9 * Theme.unit
        height: 9 * Theme.unit
        topInset: 0
        bottomInset: 0
        radius: width / 2
        enabled: page.recorder !== null && !page.failed
        danger: page.recording
        Accessible.name: page.recording ? "To'xtatish" : "Yozish"
        onClicked: page.toggle()

        Icon {
            anchors.centerIn: parent
            name: page.recording ? "stop" : "videocam"
            size: 32
            color: parent.contentColor
        }
    }
}
