import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core

// The bar at the top of a page: back on pages pushed over others, the title,
// then the page's own buttons (children go to the right end).
ToolBar {
    id: bar

    property string title
    property bool backVisible: false
    property bool centerTitle: false
    default property alias actions: actionRow.data

    Material.background: Theme.barSurface
    Material.foreground: Theme.textOnSurface
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.backVisible ? 0 : 2 * Theme.unit
        anchors.rightMargin: Theme.unit
        spacing: Theme.unit

        AppBarAction {
            objectName: "backButton"
            visible: bar.backVisible
            label: "Orqaga"
            iconName: "arrow_back"
            onClicked: Navigator.maybePop()
        }
        TextLabel {
            objectName: "pageTitle"
            Layout.fillWidth: true
            text: bar.title
            horizontalAlignment: bar.centerTitle ? Text.AlignHCenter : Text.AlignLeft
            font.pixelSize: Theme.titleSize
            elide: Label.ElideRight
        }
        Row {
            id: actionRow
            spacing: 0
        }
    }
}
