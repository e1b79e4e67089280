import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.AppLock
import Dorvexa.Ui

// The PIN lock over everything, dialogs and menus included. It is not a
// route: what lies beneath keeps its state and takes no input while covered.
// Until the lock settings have been read it covers the window with a plain
// fill, so a locked app never shows its content at start.
Popup {
    id: gate

    readonly property bool covered: gateState.covered
    readonly property bool locked: gateState.locked

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    z: 1000000
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    enter: null
    exit: null
    visible: covered

    AppLockGateState {
        id: gateState
    }

    background: Rectangle {
        color: Theme.background
    }

    // A new keypad each time the lock comes on: no digits, no error. Loaded
    // when first needed.
    contentItem: Loader {
        active: gate.locked
        source: "AppLockScreen.qml"
    }
}
