import QtQuick
import QtMultimedia

// The live part of the photo page (CameraCapture.qml), loaded once the media
// stack has started: the camera Qt Multimedia lists, its picture and the
// shutter's capture. Without a camera in that list nothing is made, as Qt's
// capture would take a test picture in its place.
Item {
    id: view

    readonly property bool hasCamera: devices.videoInputs.length > 0
    readonly property var imageCapture: capture.item ? capture.item.imageCapture : null
    readonly property bool readyForCapture: imageCapture !== null && imageCapture.readyForCapture

    signal saved(string path)
    signal failed

    function captureToFile(path) {
        imageCapture.captureToFile(path);
    }

    MediaDevices {
        id: devices
    }

    Loader {
        id: capture
        anchors.fill: parent
        active: view.hasCamera
        sourceComponent: Item {
            readonly property alias imageCapture: imageCapture

            CaptureSession {
                camera: Camera {
                    cameraDevice: devices.defaultVideoInput
                    active: true
                    onErrorOccurred: (error, message) => view.failed()
                }
                imageCapture: ImageCapture {
                    id: imageCapture
                    onImageSaved: (requestId, path) => view.saved(path)
                    onErrorOccurred: (requestId, error, message) => view.failed()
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
