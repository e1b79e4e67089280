import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The app bar of a pushed sign-in page: back, then the title.
ToolBar {
    id: bar
    property string title

    Material.background: "transparent"
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        ToolButton {
            objectName: "backButton"
            Accessible.name: "Back"

            Icon {
                anchors.centerIn: parent
                name: "arrow_back"
            }
            onClicked: Navigator.maybePop()
        }
        TextLabel {
            Layout.fillWidth: true
            text: bar.title
            font.pixelSize: Theme.titleSize
            elide: Label.ElideRight
        }
    }
}
