import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// Where the invoice pages come from; closes with "camera" or "gallery".
BottomSheet {
    id: sheet

    property bool cameraAvailable: false

    objectName: "scanSourceSheet"
    snapFractions: []

    TextLabel {
        Layout.fillWidth: true
        Layout.margins: Theme.pagePadding
        text: "Nakladnoy skanerlash"
        font.pixelSize: Theme.subtitleSize
        font.weight: Font.DemiBold
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.divider
    }
    ListRow {
        objectName: "cameraRow"
        Layout.fillWidth: true
        iconName: "photo_camera"
        title: "Suratga olish"
        enabled: sheet.cameraAvailable
        onClicked: sheet.close("camera")
    }
    ListRow {
        objectName: "galleryRow"
        Layout.fillWidth: true
        iconName: "photo_library"
        title: "Galereyadan (bir yoki bir nechta sahifa)"
        onClicked: sheet.close("gallery")
    }
}
