import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Ui

// "Bugun", "Hafta", "Oy": the selected one white with blue text.
RowLayout {
    id: tabs

    property string selected

    signal picked(string key)

    spacing: Theme.unit

    Repeater {
        model: [{ key: "today", text: "Bugun" }, { key: "week", text: "Hafta" }, { key: "month", text: "Oy" }]
        delegate: ItemDelegate {
            id: tab
            required property var modelData
            readonly property bool current: modelData.key === tabs.selected
            objectName: "range_" + modelData.key
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: 5 * Theme.unit
            checkable: false
            Accessible.role: Accessible.PageTab
            Accessible.name: modelData.text
            Accessible.checked: current
            onClicked: tabs.picked(modelData.key)

            background: Rectangle {
                radius: height / 2
                color: tab.current ? Theme.textOnHero : tab.hovered ? Theme.heroTint(0.15) : "transparent"
                border.width: tab.visualFocus ? 2 : 0
                border.color: tab.current ? Theme.heroBottom : Theme.textOnHero
            }
            contentItem: Label {
                text: tab.modelData.text
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pixelSize: Theme.bodySize
                font.weight: Font.DemiBold
                color: tab.current ? Theme.heroBottom : Theme.textOnHero
            }
        }
    }
}
