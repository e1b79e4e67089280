import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core

// The camera's picture live and a button that takes the photo; a navigator
// page that closes with the photo's file (saved in `folder`), or with
// nothing when left by back or Escape. ImagePicker opens it busy while the
// media stack starts off the UI thread, then turns it live when it found a
// camera; without one it says so. Qt Multimedia's types are only in the live
// part (PhotoCaptureSession.qml), loaded once live.
Page {
    id: page

    property string folder
    // The camera starts only when asked: the picker asks once it knows the
    // computer has one.
    property bool live: false
    // True while the media stack starts and the picker looks for the camera.
    property bool checking: false
    property bool failed: false
    readonly property var session: sessionLoader.status === Loader.Ready ? sessionLoader.item : null
    readonly property bool hasCamera: session !== null && session.hasCamera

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
        id: sessionLoader
        anchors.fill: parent
        active: page.live
        source: "PhotoCaptureSession.qml"
    }
    Connections {
        target: page.session

        function onSaved(path) {
            Navigator.pop(path);
        }
        function onFailed() {
            page.failed = true;
        }
    }

    TextLabel {
        objectName: "cameraError"
        anchors.centerIn: parent
        visible: !page.checking && (page.failed || !page.hasCamera)
        text: page.failed ? "Kamera ishlamayapti" : "Kamera topilmadi"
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
        enabled: page.session !== null && page.session.readyForCapture && !page.failed
        Accessible.name: "Suratga olish"
        onClicked: page.session.captureToFile(page.folder + "/camera-" + Date.now() + ".jpg")

        Icon {
            anchors.centerIn: parent
            name: "photo_camera"
            size: 32
            color: parent.contentColor
        }
    }
}
