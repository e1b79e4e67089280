import QtQuick
import QtQuick.Controls
import Dorvexa.Core

// A page that notes whatever reaches it.
Item {
    id: page

    property bool clicked: false
    property bool shortcutFired: false
    property var result: "pending"

    function openDialog() {
        Navigator.push(Qt.resolvedUrl("FieldDialog.qml"), {text: "x"}, Navigator.Dialog)
            .then(r => page.result = r);
    }
    function openInline() {
        Navigator.push(inline, {label: "inline"}, Navigator.Sheet).then(r => page.result = r);
    }

    Button {
        objectName: "probeButton"
        x: 20
        y: 20
        width: 200
        height: 60
        text: "Probe"
        onClicked: page.clicked = true
    }

    TextField {
        objectName: "probeField"
        x: 20
        y: 100
        width: 300
    }

    Shortcut {
        sequence: "Ctrl+S"
        onActivated: page.shortcutFired = true
    }

    Component {
        id: inline
        Pane {
            id: sheet
            property string label
            Label {
                text: sheet.label
            }
        }
    }
}
