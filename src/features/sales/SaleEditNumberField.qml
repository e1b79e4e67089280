import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// A small labelled number box of a line card. The box always shows `text`
// (so a product added again shows its new quantity) and reports each edit
// for the page to store; any text is accepted, what is not a number counts
// as 0.
ColumnLayout {
    id: field

    property string label
    property string text
    property bool centred: false
    readonly property Item input: box

    signal edited(string value)

    spacing: Theme.unit / 2
    Layout.fillWidth: false

    onTextChanged: if (box.text !== text) box.text = text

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
        horizontalAlignment: field.centred ? TextInput.AlignHCenter : TextInput.AlignLeft
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        selectByMouse: true
        Accessible.name: field.label
        Component.onCompleted: text = field.text
        onTextEdited: {
            field.edited(text);
            // What the page did not keep does not stay on screen.
            if (text !== field.text)
                text = field.text;
        }
    }
}
