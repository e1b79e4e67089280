import QtQuick
import QtMultimedia

// The live part of the video page (VideoCapture.qml), loaded once the media
// stack has started: the camera Qt Multimedia lists, its picture and a
// recorder of H.264 and AAC in MPEG-4. Without a camera in that list nothing
// is made, as Qt's capture would record a test picture in its place.
Item {
    id: view

    readonly property bool hasCamera: devices.videoInputs.length > 0
    readonly property var recorder: capture.item ? capture.item.recorder : null
    readonly property bool recording: recorder !== null && recorder.recorderState === MediaRecorder.RecordingState

    // The recorder stopped: the file is written.
    signal finished
    signal failed

    function record(url) {
        recorder.outputLocation = url;
        recorder.record();
    }
    function stop() {
        recorder.stop();
    }

    MediaDevices {
        id: devices
    }

    Loader {
        id: capture
        anchors.fill: parent
        active: view.hasCamera
        sourceComponent: Item {
            readonly property alias recorder: recorder

            CaptureSession {
                camera: Camera {
                    cameraDevice: devices.defaultVideoInput
                    active: true
                    onErrorOccurred: (error, message) => view.failed()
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
                        if (recorderState === MediaRecorder.StoppedState)
                            view.finished();
                    }
                    onErrorOccurred: (error, message) => view.failed()
                }
                videoOutput: preview
            }
            VideoOutput {
                id: preview
                anchors.fill: parent
            }
        }
    }
}
