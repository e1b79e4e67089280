import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// Where a picture comes from; closes with 0 (camera) or 1 (gallery). The
// camera row is greyed while no camera is there.
BottomSheet {
    id: sheet

    property bool cameraAvailable: false
    property string galleryIcon: "image"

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
        iconName: sheet.galleryIcon
        title: "Galereyadan tanlash"
        onClicked: sheet.close(1)
    }
}
