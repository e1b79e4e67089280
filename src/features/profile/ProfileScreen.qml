import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Ui

// The signed-in user's own profile: name, phone, position, avatar, password.
Page {
    id: page

    objectName: "profileScreen"

    header: AppBar {
        title: "Profil"
        backVisible: true
    }

    ProfileScreenState {
        id: profile
    }

    StateView {
        objectName: "profileState"
        anchors.centerIn: parent
        width: Math.min(parent.width - 4 * Theme.unit, 40 * Theme.unit)
        source: profile
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: profile.status === "ready"

        ColumnLayout {
            width: Math.min(scroll.availableWidth - 4 * Theme.unit, 70 * Theme.unit)
            x: (scroll.availableWidth - width) / 2
            spacing: 2 * Theme.unit

            Item {
                Layout.preferredHeight: Theme.unit
            }

            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 12 * Theme.unit
                implicitHeight: 12 * Theme.unit

                Avatar {
                    anchors.fill: parent
                    size: 12 * Theme.unit
                    name: profile.name
                    source: Media.imageUrl(profile.avatarUrl)
                }
                FloatingButton {
                    objectName: "avatarButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: Theme.unit / 4
                    diameter: 3.5 * Theme.unit
                    iconName: "photo_camera"
                    iconSize: 18
                    busy: profile.uploading
                    Accessible.name: "Rasmni o'zgartirish"
                    onClicked: profile.changeAvatar()
                }
            }

            FormField {
                objectName: "nameField"
                label: "Ism"
                text: profile.name
                onEdited: text => profile.name = text
            }
            FormField {
                objectName: "phoneField"
                label: "Telefon"
                kind: "phone"
                text: profile.phone
                onEdited: text => profile.phone = text
            }
            FormField {
                objectName: "positionField"
                label: "Lavozim"
                text: profile.position
                onEdited: text => profile.position = text
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 2 * Theme.unit
                rowSpacing: Theme.unit

                TextLabel {
                    Layout.preferredWidth: 70
                    text: "Email"
                    color: Theme.muted
                }
                TextLabel {
                    objectName: "emailValue"
                    Layout.fillWidth: true
                    text: profile.email
                    font.weight: Font.Medium
                    elide: Label.ElideRight
                }
                TextLabel {
                    Layout.preferredWidth: 70
                    text: "Rol"
                    color: Theme.muted
                }
                TextLabel {
                    objectName: "roleValue"
                    Layout.fillWidth: true
                    text: profile.role
                    font.weight: Font.Medium
                }
            }

            FilledButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: "Saqlash"
                iconName: "save"
                busy: profile.saving
                onClicked: profile.save()
            }
            IconLabelButton {
                objectName: "passwordButton"
                Layout.fillWidth: true
                text: "Parolni o'zgartirish"
                iconName: "lock_reset"
                outlined: true
                onClicked: profile.changePassword()
            }
            Item {
                Layout.preferredHeight: 2 * Theme.unit
            }
        }
    }
}
