import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// What a list shows when it has nothing: an icon, a title, an optional
// explanation and an optional action.
ColumnLayout {
    id: empty

    property string iconName: "inbox"
    property string title
    property string message
    property string actionText

    signal actionTriggered

    spacing: Theme.unit

    Icon {
        Layout.alignment: Qt.AlignHCenter
        name: empty.iconName
        size: 48
        color: Theme.muted
    }
    TextLabel {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 40 * Theme.unit
        text: empty.title
        visible: text !== ""
        font.pixelSize: Theme.subtitleSize
        font.weight: Font.Medium
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    TextLabel {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 40 * Theme.unit
        text: empty.message
        visible: text !== ""
        color: Theme.muted
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Button {
        Layout.alignment: Qt.AlignHCenter
        text: empty.actionText
        visible: text !== ""
        Accessible.name: text
        onClicked: empty.actionTriggered()
    }
}
