pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Core

// Picks one of `options` (texts); the `current` one is marked. A navigator
// dialog route that closes with the index picked, or with nothing on
// cancel, Escape or a tap outside.
DialogFrame {
    id: dialog

    property var options: []
    property int current: -1
    property string cancelText: "Bekor"

    objectName: "choiceDialog"

    ListView {
        id: list
        objectName: "choiceList"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 60 * Theme.unit)
        clip: true
        focus: true
        keyNavigationEnabled: true
        currentIndex: Math.max(0, dialog.current)
        model: dialog.options
        boundsBehavior: Flickable.StopAtBounds
        Keys.onReturnPressed: Navigator.pop(currentIndex)
        Keys.onEnterPressed: Navigator.pop(currentIndex)

        delegate: RadioDelegate {
            id: choice

            required property int index
            required property var modelData

            objectName: "choice" + index
            width: ListView.view.width
            text: String(modelData)
            checked: index === dialog.current
            highlighted: ListView.isCurrentItem && list.activeFocus
            leftPadding: 0
            focusPolicy: Qt.NoFocus
            Accessible.name: text
            onClicked: Navigator.pop(index)

            contentItem: TextLabel {
                text: choice.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                rightPadding: 5 * Theme.unit
            }
        }
    }

    buttons: [
        Button {
            objectName: "cancelButton"
            text: dialog.cancelText
            flat: true
            Accessible.name: text
            onClicked: Navigator.pop()
        }
    ]
}
