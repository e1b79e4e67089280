import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A small labelled number box of a line card. The text follows `text` (so a
// product added again shows its new quantity) and reports each edit; any
// text is accepted, what is not a number counts as 0.
ColumnLayout {
    id: field

    property string label
    property string text
    property bool centred: false
    readonly property Item input: box

    signal edited(string value)

    spacing: Theme.unit / 2
    Layout.fillWidth: false

    TextLabel {
        Layout.fillWidth: true
        text: field.label
        elide: Text.ElideRight
        font.pixelSize: Theme.captionSize
        color: box.activeFocus ? Theme.primary : Theme.muted
    }

    TextField {
        id: box
        objectName: "input"
        Layout.fillWidth: true
        text: field.text
        horizontalAlignment: field.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        selectByMouse: true
        Accessible.name: field.label
        onTextEdited: field.edited(text)
    }
}
