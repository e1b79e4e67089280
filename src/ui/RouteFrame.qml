import QtQuick
import QtQuick.Controls.Material
import Dorvexa.Core

// One route on the window's stack: a page fills it over the scaffold colour,
// a dialog sits centred and a sheet at the bottom, both over a scrim.
FocusScope {
    id: frame

    required property int kind
    // Set by the navigator.
    property bool covered: false
    property bool current: false
    // A page hides the routes under it only once it has fully come in.
    property bool entered: false
    property Item content: null
    readonly property bool popup: kind !== Navigator.Page

    signal dismissed

    anchors.fill: parent
    visible: !covered

    function adopt(item) {
        content = item;
        item.parent = area;
        if (!popup) {
            item.anchors.fill = area;
        } else if (kind === Navigator.Dialog) {
            item.anchors.centerIn = area;
            if (item.width <= 0)
                item.width = Qt.binding(() => Math.min(item.implicitWidth > 0 ? item.implicitWidth : 400,
                                                       area.width - 48));
            if (item.height <= 0)
                item.height = Qt.binding(() => Math.min(item.implicitHeight, area.height - 48));
        } else {
            item.anchors.bottom = area.bottom;
            item.anchors.horizontalCenter = area.horizontalCenter;
            item.width = Qt.binding(() => Math.min(area.width, 640));
            if (item.height <= 0)
                item.height = Qt.binding(() => Math.min(item.implicitHeight, area.height * 0.9));
        }
        enter.start();
    }

    // In place at once, without the fade: for the routes the window opens with.
    function appear() {
        enter.stop();
        opacity = 1;
        entered = true;
    }

    function dismiss() {
        enabled = false;
        enter.stop();
        leave.start();
    }

    // The scaffold colour of pages; the window may make it transparent.
    Rectangle {
        anchors.fill: parent
        visible: !frame.popup
        color: frame.parent && frame.parent.pageBackground !== undefined ? frame.parent.pageBackground
                                                                         : frame.Material.backgroundColor
        // Nothing under a page takes a click meant for it.
        MouseArea {
            objectName: "routeBackground"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: wheel => wheel.accepted = true
        }
    }

    // A tap on the scrim closes the dialog or sheet the polite way, unless
    // it says `closesOnScrim: false`.
    Rectangle {
        anchors.fill: parent
        visible: frame.popup
        color: "#52000000"
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: {
                if (frame.current && !(frame.content && frame.content.closesOnScrim === false))
                    Navigator.maybePop();
            }
            onWheel: wheel => wheel.accepted = true
        }
    }

    // Keeps clicks on the empty parts of a dialog or sheet from reaching the scrim.
    MouseArea {
        visible: frame.popup && frame.content !== null
        x: frame.content ? frame.content.x : 0
        y: frame.content ? frame.content.y : 0
        width: frame.content ? frame.content.width : 0
        height: frame.content ? frame.content.height : 0
        acceptedButtons: Qt.AllButtons
    }

    Item {
        id: area
        anchors.fill: parent
    }

    NumberAnimation {
        id: enter
        target: frame
        property: "opacity"
        from: 0
        to: 1
        duration: 150
        onFinished: frame.entered = true
    }

    NumberAnimation {
        id: leave
        target: frame
        property: "opacity"
        to: 0
        duration: 150
        onFinished: frame.dismissed()
    }
}
