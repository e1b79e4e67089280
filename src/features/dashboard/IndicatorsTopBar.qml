import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Session
import Dorvexa.Ui
import Dorvexa.Dashboard

// The row above the pages: notifications, search, the page's name, chat
// with its unread badge, the assistant and the user's avatar; under it the
// page dots.
ColumnLayout {
    id: bar

    required property IndicatorsScreenState screen

    spacing: 0

    MyProfileWatch {
        id: profile
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Theme.unit / 2
        Layout.rightMargin: Theme.unit
        spacing: 0

        AppBarAction {
            objectName: "notificationsButton"
            label: "Bildirishnomalar"
            // The bell has no tooltip.
            tipAllowed: false
            iconName: "notifications_none"
            iconColor: Theme.textOnHero
            onClicked: bar.screen.openNotifications()
        }
        AppBarAction {
            objectName: "searchButton"
            label: "Qidirish"
            iconName: "search"
            iconColor: Theme.textOnHero
            onClicked: bar.screen.openSearch()
        }
        Label {
            objectName: "pageTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: bar.screen.pageTitle
            color: Theme.textOnHero
            font.pixelSize: Theme.subtitleSize
            font.weight: Font.DemiBold
            font.letterSpacing: 1
        }
        AppBarAction {
            objectName: "chatButton"
            label: "Muloqot"
            iconName: "chat_bubble_outline"
            iconColor: Theme.textOnHero
            onClicked: bar.screen.openChat()

            Rectangle {
                objectName: "chatBadge"
                visible: bar.screen.chatUnread > 0
                x: parent.width / 2 + 2
                y: Theme.unit / 2
                height: 16
                width: Math.max(height, badgeText.implicitWidth + Theme.unit)
                radius: height / 2
                color: Theme.error
                Label {
                    id: badgeText
                    objectName: "chatBadgeText"
                    anchors.centerIn: parent
                    text: String(bar.screen.chatUnread)
                    color: Theme.textOnError
                    font.pixelSize: Theme.tinySize
                    font.weight: Font.DemiBold
                }
            }
        }
        AppBarAction {
            objectName: "assistantButton"
            label: "AI Yordamchi"
            iconName: "auto_awesome"
            iconColor: Theme.textOnHero
            onClicked: bar.screen.openAssistant()
        }
        AppBarAction {
            objectName: "accountButton"
            label: "Profil"
            onClicked: profile.openThenReload(Routes.urlOf(Routes.Account))

            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: width
                radius: width / 2
                color: Theme.heroTint(0.24)

                Icon {
                    objectName: "avatarPerson"
                    anchors.centerIn: parent
                    visible: !avatar.ready
                    name: "person"
                    size: 20
                    color: Theme.textOnHero
                }
                RoundedImage {
                    id: avatar
                    anchors.fill: parent
                    radius: width / 2
                    source: Media.imageUrl(profile.avatarUrl)
                }
            }
        }
    }

    Row {
        objectName: "pageDots"
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: Theme.unit / 2
        spacing: Theme.unit / 2

        Repeater {
            model: 3
            delegate: Rectangle {
                required property int index
                readonly property bool current: index === bar.screen.pageIndex
                objectName: current ? "currentDot" : "dot"
                // Centred by hand: a delegate's parent is gone while it is destroyed.
                y: (8 - width) / 2
                width: current ? 8 : 6
                height: width
                radius: width / 2
                color: current ? Theme.textOnHero : Theme.heroTint(0.38)
            }
        }
    }
}
