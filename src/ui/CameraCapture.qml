import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Dorvexa.Core

// The camera's picture live and a button that takes the photo; a navigator
// page that closes with the photo's file (saved in `folder`), or with
// nothing when left by back or Escape. ImagePicker opens it busy, looks for
// the camera while it shows, then turns it live when there is one.
Page {
    id: page

    property string folder
    // The camera starts only when asked: the picker asks once it knows the
    // computer has one.
    property bool live: false
    // True while the picker looks for the camera.
    property bool checking: false
    property bool failed: false
    readonly property var capture: session.item ? session.item.capture : null

    objectName: "cameraCapture"

    header: AppBar {
        title: "Suratga olish"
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
            readonly property alias capture: capture
            readonly property alias camera: camera

            CaptureSession {
                camera: Camera {
                    id: camera
                    active: true
                    onErrorOccurred: (error, message) => page.failed = true
                }
                imageCapture: ImageCapture {
                    id: capture
                    onImageSaved: (requestId, path) => Navigator.pop(path)
                    onErrorOccurred: (requestId, error, message) => page.failed = true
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
        visible: !page.checking && (page.failed || !page.live)
        text: "Kamera ishlamayapti"
        color: Theme.textOnPrimary
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: page.checking
        visible: running
    }

    FilledButton {
        objectName: "shutterButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3 * Theme.unit
        width: 9 * Theme.unit
        height: 9 * Theme.unit
        topInset: 0
        bottomInset: 0
        radius: width / 2
        enabled: page.capture !== null && page.capture.readyForCapture
        Accessible.name: "Suratga olish"
        onClicked: page.capture.captureToFile(page.folder + "/camera-" + Date.now() + ".jpg")

        Icon {
            anchors.centerIn: parent
            name: "photo_camera"
            size: 32
            color: parent.contentColor
        }
    }
}
