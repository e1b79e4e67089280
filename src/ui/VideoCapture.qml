import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// The camera's picture live and a button that starts and stops a video
// (H.264 in MPEG-4); a navigator page that closes with the video's file
// (saved in `folder`), or with nothing when left by back or Escape.
// ImagePicker opens it busy while the media stack starts off the UI thread,
// then turns it live when it found a camera; without one it says so. Qt
// Multimedia's types are only in the live part (VideoCaptureSession.qml),
// loaded once live, so nothing of the stack is made on the UI thread first.
Page {
    id: page

    property string folder
    // The camera starts only when asked: the picker asks once it knows the
    // computer has one.
    property bool live: false
    // True while the media stack starts and the picker looks for the camera.
    property bool checking: false
    property bool failed: false
    property string path
    readonly property var session: sessionLoader.status === Loader.Ready ? sessionLoader.item : null
    readonly property bool hasCamera: session !== null && session.hasCamera
    readonly property bool recording: session !== null && session.recording

    function toggle() {
        if (recording) {
            session.stop();
            return;
        }
        path = folder + "/video_" + Date.now() + ".mp4";
        session.record(Media.fileUrl(path));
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
        id: sessionLoader
        anchors.fill: parent
        active: page.live
        source: "VideoCaptureSession.qml"
    }
    Connections {
        target: page.session

        function onFinished() {
            if (page.path !== "")
                Navigator.pop(page.path);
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
        objectName: "recordVideoButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 3 * Theme.unit
        width: 9 * Theme.unit
        height: 9 * Theme.unit
        topInset: 0
        bottomInset: 0
        radius: width / 2
        enabled: page.session !== null && page.session.recorder !== null && !page.failed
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
