import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Ui
import Dorvexa.Notifications

// The user's notifications as they were before this visit marked them read.
Page {
    id: page

    readonly property alias screenState: state_
    readonly property color unreadTone: Theme.warning

    objectName: "notificationsScreen"

    NotificationsScreenState {
        id: state_
    }

    header: AppBar {
        title: "Bildirishnomalar"
        backVisible: true

        RefreshAction {
            enabled: !state_.loading
            onClicked: state_.reload()
        }
    }

    // The empty answer has its own look below.
    StateView {
        objectName: "notificationsState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: state_
        empty: false
    }

    EmptyState {
        objectName: "notificationsEmpty"
        anchors.centerIn: parent
        visible: state_.status === "empty"
        iconName: "notifications_off"
        title: "Bildirishnoma yo'q"
    }

    ListView {
        id: list
        objectName: "notificationsList"
        anchors.fill: parent
        visible: !state_.loading && state_.rows.count > 0
        clip: true
        model: state_.rows
        ScrollBar.vertical: ScrollBar {}

        delegate: ItemDelegate {
            id: row

            required property string title
            required property string iconName
            required property bool unread
            required property bool productLink
            required property string href

            objectName: "notificationRow"
            width: list.width
            hoverEnabled: productLink
            enabled: productLink
            topPadding: 1.5 * Theme.unit
            bottomPadding: 1.5 * Theme.unit
            leftPadding: 2 * Theme.unit
            rightPadding: 2 * Theme.unit
            Accessible.name: title
            onClicked: state_.open(href)

            background: RowBackground {
                control: row
                divider: true
            }

            contentItem: RowLayout {
                spacing: 2 * Theme.unit

                Rectangle {
                    objectName: "notificationBadge"
                    implicitWidth: 5 * Theme.unit
                    implicitHeight: implicitWidth
                    radius: width / 2
                    color: row.unread ? Theme.tint(page.unreadTone, 0.15) : Theme.tint(Theme.placeholderIcon, 0.12)
                    Icon {
                        objectName: "notificationIcon"
                        anchors.centerIn: parent
                        name: row.iconName
                        size: 2.75 * Theme.unit
                        color: row.unread ? page.unreadTone : Theme.placeholderIcon
                    }
                }
                TextLabel {
                    Layout.fillWidth: true
                    text: row.title
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: Theme.textOnSurface
                }
                Icon {
                    objectName: "notificationChevron"
                    visible: row.productLink
                    name: "chevron_right"
                    color: Theme.muted
                }
                Rectangle {
                    objectName: "unreadDot"
                    visible: !row.productLink && row.unread
                    implicitWidth: 1.25 * Theme.unit
                    implicitHeight: implicitWidth
                    radius: width / 2
                    color: page.unreadTone
                }
            }
        }
    }

    PullToRefresh {
        target: list
        onRefresh: state_.reload()
    }
}
