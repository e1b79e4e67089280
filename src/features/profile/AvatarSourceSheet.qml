import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// Where the new avatar comes from; closes with 0 (camera) or 1 (gallery).
Pane {
    id: sheet

    property bool cameraAvailable: false

    objectName: "avatarSourceSheet"
    padding: 0
    topPadding: Theme.unit
    bottomPadding: 2 * Theme.unit

    background: Rectangle {
        color: sheet.Material.dialogColor
        radius: 2 * Theme.radius
        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        ListRow {
            objectName: "cameraRow"
            Layout.fillWidth: true
            iconName: "photo_camera"
            title: "Suratga olish"
            enabled: sheet.cameraAvailable
            onClicked: Navigator.pop(0)
        }
        ListRow {
            objectName: "galleryRow"
            Layout.fillWidth: true
            iconName: "photo"
            title: "Galereyadan tanlash"
            onClicked: Navigator.pop(1)
        }
    }
}
