import QtQuick

// A round badge at the head of a row: an icon, or a short text, in `tone`
// on a light wash of the same tone (`wash: 1` fills it, with `iconColor` on it).
Rectangle {
    id: badge

    property string iconName
    property string text
    property color tone: Theme.primary
    property real wash: 0.15
    property real iconSize: 2.75 * Theme.unit
    property color iconColor: tone

    implicitWidth: 5 * Theme.unit
    implicitHeight: implicitWidth
    radius: width / 2
    color: Theme.tint(tone, wash)

    Icon {
        anchors.centerIn: parent
        visible: badge.text === ""
        name: badge.iconName
        size: badge.iconSize
        color: badge.iconColor
    }
    TextLabel {
        objectName: "badgeText"
        anchors.centerIn: parent
        visible: badge.text !== ""
        text: badge.text
        font.bold: true
        color: badge.iconColor
    }
}
