import QtQuick
import QtQuick.Layouts

// A hairline rule: between the sections of a layout, or with `atFoot` along
// the bottom edge of its parent, a row of a list.
Rectangle {
    property bool atFoot: false

    anchors.left: atFoot ? parent.left : undefined
    anchors.right: atFoot ? parent.right : undefined
    anchors.bottom: atFoot ? parent.bottom : undefined
    Layout.fillWidth: true
    implicitHeight: Theme.hairline
    color: Theme.divider
}
