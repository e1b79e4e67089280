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

        RefreshAction {
            enabled: !devices.loading
            onClicked: devices.load()
        }
    }

    DevicesScreenState {
        id: devices
    }

    StateView {
        objectName: "devicesState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: devices
        emptyText: "Qurilmalar topilmadi"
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
                iconColor: entry.model.current ? Theme.success : Theme.textOnSurface
                title: entry.model.name
                subtitle: entry.model.subtitle

                TextLabel {
                    objectName: "currentChip"
                    visible: entry.model.current
                    text: "Joriy"
                    font.pixelSize: Theme.captionSize
                    leftPadding: Theme.unit
                    rightPadding: Theme.unit
                    topPadding: Theme.lineGap
                    bottomPadding: Theme.lineGap
                    color: Theme.success
                    background: Rectangle {
                        radius: Theme.radius
                        color: Theme.tint(Theme.success, 0.14)
                    }
                }
                AppBarAction {
                    objectName: "removeButton"
                    visible: !entry.model.current
                    label: "Chiqarish"
                    iconName: "logout"
                    iconColor: Theme.error
                    onClicked: devices.remove(entry.index)
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                visible: entry.index < list.count - 1
                color: Theme.divider
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: devices.load()
    }
}
