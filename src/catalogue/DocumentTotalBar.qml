import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// The bar under a document: its total with a caption, and the save button.
Pane {
    id: bar

    property string caption
    property string totalText
    property string saveText: "Saqlash"
    property string saveIcon: "save"
    property bool busy: false
    property bool saveEnabled: true
    // The total's objectName and size, where a page names or sizes it otherwise.
    property string totalName: "grandTotal"
    property int totalSize: Theme.headingSize
    property alias saveButton: saveButton

    signal saveClicked

    Layout.fillWidth: true
    padding: Theme.unit
    leftPadding: Theme.pagePadding
    rightPadding: Theme.pagePadding
    Material.background: Theme.barSurface

    RowLayout {
        anchors.fill: parent
        spacing: 2 * Theme.unit

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            TextLabel {
                text: bar.caption
                font.pixelSize: Theme.captionSize
                color: Theme.muted
            }
            TextLabel {
                objectName: bar.totalName
                Layout.fillWidth: true
                text: bar.totalText
                font.pixelSize: bar.totalSize
                font.bold: true
                elide: Text.ElideRight
            }
        }
        FilledButton {
            id: saveButton
            objectName: "saveButton"
            text: bar.saveText
            iconName: bar.saveIcon
            busy: bar.busy
            enabled: bar.saveEnabled
            onClicked: bar.saveClicked()
        }
    }
}
