import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// The devices this account is signed in on; any but this one can be signed out.
Page {
    id: page

    objectName: "devicesScreen"

    header: AppBar {
        title: "Kirilgan qurilmalar"
        backVisible: true

        ToolButton {
            objectName: "refreshButton"
            enabled: !devices.loading
            Accessible.name: "Yangilash"
            ToolTip.text: Accessible.name
            ToolTip.visible: hovered
            ToolTip.delay: 600
            onClicked: devices.load()

            Icon {
                anchors.centerIn: parent
                name: "refresh"
                color: parent.enabled ? page.Material.foreground : page.Material.hintTextColor
            }
        }
    }

    DevicesScreenState {
        id: devices
    }

    BusyIndicator {
        objectName: "devicesSpinner"
        anchors.centerIn: parent
        visible: devices.loading
        running: visible
    }

    Label {
        objectName: "devicesEmpty"
        anchors.centerIn: parent
        visible: !devices.loading && devices.devices.count === 0
        text: "Qurilmalar topilmadi"
        color: page.Material.hintTextColor
    }

    ListView {
        id: list

        objectName: "devicesList"
        anchors.fill: parent
        visible: !devices.loading && devices.devices.count > 0
        model: devices.devices
        boundsBehavior: Flickable.DragAndOvershootBounds

        delegate: Column {
            id: entry

            // `model` rather than one property per role: "id" cannot name a property.
            required property var model
            required property int index

            width: ListView.view.width

            ListRow {
                objectName: "device_" + entry.model.id
                width: parent.width
                iconName: entry.model.icon
                iconColor: entry.model.current ? "#2E7D32" : page.Material.foreground
                title: entry.model.name
                subtitle: entry.model.subtitle

                Label {
                    objectName: "currentChip"
                    visible: entry.model.current
                    text: "Joriy"
                    font.pixelSize: 12
                    leftPadding: Theme.unit
                    rightPadding: Theme.unit
                    topPadding: 2
                    bottomPadding: 2
                    color: "#2E7D32"
                    background: Rectangle {
                        radius: Theme.radius
                        color: "#E8F5E9"
                    }
                }
                ToolButton {
                    objectName: "removeButton"
                    visible: !entry.model.current
                    Accessible.name: "Chiqarish"
                    ToolTip.text: "Chiqarish"
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: devices.remove(entry.index)

                    Icon {
                        anchors.centerIn: parent
                        name: "logout"
                        color: "#D32F2F"
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                visible: entry.index < list.count - 1
                color: page.Material.dividerColor
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: devices.load()
    }
}
