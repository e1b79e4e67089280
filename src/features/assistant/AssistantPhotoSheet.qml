import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// Where the photo for the next question comes from; closes with 0 (camera)
// or 1 (gallery).
BottomSheet {
    id: sheet

    property bool cameraAvailable: false

    objectName: "assistantPhotoSheet"
    snapFractions: []

    ListRow {
        objectName: "cameraRow"
        Layout.fillWidth: true
        iconName: "photo_camera"
        title: "Suratga olish"
        enabled: sheet.cameraAvailable
        onClicked: sheet.close(0)
    }
    ListRow {
        objectName: "galleryRow"
        Layout.fillWidth: true
        iconName: "image"
        title: "Galereyadan tanlash"
        onClicked: sheet.close(1)
    }
}
