import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// What to send: closes with 0 (video from the camera), 1 (video from a
// file), 2 (photo from the camera) or 3 (picture from a file). The camera
// entries are off without a camera.
BottomSheet {
    id: sheet

    property bool cameraAvailable: false

    objectName: "chatAttachSheet"
    snapFractions: []

    ListRow {
        objectName: "videoCameraRow"
        iconName: "videocam"
        title: "Video suratga olish"
        enabled: sheet.cameraAvailable
        onClicked: sheet.close(0)
    }
    ListRow {
        objectName: "videoGalleryRow"
        iconName: "video_library"
        title: "Video (galereya)"
        onClicked: sheet.close(1)
    }
    ListRow {
        objectName: "photoCameraRow"
        iconName: "photo_camera"
        title: "Rasm olish"
        enabled: sheet.cameraAvailable
        onClicked: sheet.close(2)
    }
    ListRow {
        objectName: "photoGalleryRow"
        iconName: "image"
        title: "Rasm (galereya)"
        onClicked: sheet.close(3)
    }
}
