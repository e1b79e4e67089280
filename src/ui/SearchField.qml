import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A search box over a list: Up and Down step the list's highlight, Enter
// picks it and Escape clears the text (on an empty box Escape passes on, so
// a dialog still closes). `pick` answers whether Enter was taken; without
// one, or when it answers false, Enter passes on too.
TextField {
    id: field

    property var pick: null

    signal stepped(int delta)

    leftPadding: 5 * Theme.unit
    selectByMouse: true
    Accessible.name: placeholderText
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Down) {
            field.stepped(1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Up) {
            field.stepped(-1);
            event.accepted = true;
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = field.pick ? field.pick() === true : false;
        } else if (event.key === Qt.Key_Escape && field.text !== "") {
            field.clear();
            event.accepted = true;
        }
    }

    Icon {
        anchors.left: parent.left
        anchors.leftMargin: Theme.unit
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
        color: Theme.muted
    }
}
