import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui

// A labelled drop-down over a list of texts; the owner holds the index.
ColumnLayout {
    id: field

    property string label
    property var choices: []
    property int index: -1

    signal picked(int index)

    Layout.fillWidth: true
    spacing: Theme.lineGap

    TextLabel {
        text: field.label
        font.pixelSize: Theme.captionSize
        color: Theme.muted
    }
    ComboBox {
        objectName: field.objectName + "Box"
        Layout.fillWidth: true
        model: field.choices
        currentIndex: field.index
        Accessible.name: field.label
        onActivated: index => field.picked(index)
    }
}
