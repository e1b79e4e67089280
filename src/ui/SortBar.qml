pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A direction button and a row of sort chips. Stateless: the screen owns
// `value` and `ascending` and rebinds them from changed().
RowLayout {
    id: bar

    // [{key, label}] or a list of sortOption, in display order.
    property var options: []
    property string value
    property bool ascending: true

    signal changed(string key, bool ascending)

    spacing: Theme.unit

    ToolButton {
        id: direction
        objectName: "sortDirection"

        readonly property string tip: bar.ascending ? "A→Z (o'suvchi)" : "Z→A (kamayuvchi)"

        Layout.alignment: Qt.AlignVCenter
        contentItem: Icon {
            name: bar.ascending ? "arrow_upward" : "arrow_downward"
            size: 20
        }
        Accessible.name: tip
        ToolTip.text: tip
        ToolTip.visible: hovered || visualFocus
        ToolTip.delay: 500
        onClicked: bar.changed(bar.value, !bar.ascending)
    }

    ListView {
        objectName: "sortChips"
        Layout.fillWidth: true
        Layout.preferredHeight: Theme.chipHeight + 4
        orientation: ListView.Horizontal
        spacing: Theme.unit
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.options
        delegate: Chip {
            required property var modelData
            required property int index

            y: 2
            text: modelData.label
            checked: modelData.key === bar.value
            onClicked: bar.changed(modelData.key, bar.ascending)
            onActiveFocusChanged: if (activeFocus) ListView.view.positionViewAtIndex(index, ListView.Contain)
        }
    }
}
