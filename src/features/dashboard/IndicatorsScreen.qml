import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dorvexa.Core
import Dorvexa.Session
import Dorvexa.Ui

// The first tab: the organisation's key figures. Its top bar opens the
// account page from the user's avatar.
Page {
    id: page

    objectName: "indicatorsScreen"

    header: AppBar {
        title: "Ko'rsatkichlar"

        AppBarAction {
            objectName: "accountButton"
            label: "Profil"
            onClicked: profile.openThenReload(Routes.urlOf(Routes.Account))

            Rectangle {
                anchors.centerIn: parent
                width: 4 * Theme.unit
                height: width
                radius: width / 2
                color: Theme.tint(Theme.primary, 0.15)

                Icon {
                    anchors.centerIn: parent
                    visible: !avatar.ready
                    name: "person"
                    size: 20
                    color: Theme.primary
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

    MyProfileWatch {
        id: profile
    }
}
