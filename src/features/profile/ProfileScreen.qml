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

    BusyIndicator {
        objectName: "profileSpinner"
        anchors.centerIn: parent
        visible: profile.loading
        running: visible
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        visible: !profile.loading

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

                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: "#E8EAF6"

                    Label {
                        objectName: "avatarLetter"
                        anchors.centerIn: parent
                        visible: !avatar.ready
                        text: profile.name.length > 0 ? profile.name.charAt(0).toUpperCase() : "?"
                        font.pixelSize: 40
                        font.weight: Font.Medium
                        color: "#3F51B5"
                    }
                    RoundedImage {
                        id: avatar
                        objectName: "avatarImage"
                        anchors.fill: parent
                        radius: width / 2
                        source: Media.imageUrl(profile.avatarUrl)
                    }
                }
                RoundButton {
                    objectName: "avatarButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: -Theme.unit / 2
                    width: 5 * Theme.unit
                    height: 5 * Theme.unit
                    padding: 0
                    enabled: !profile.uploading
                    Material.background: "#3F51B5"
                    Accessible.name: "Rasmni o'zgartirish"
                    onClicked: profile.changeAvatar()

                    contentItem: Item {
                        Icon {
                            anchors.centerIn: parent
                            visible: !profile.uploading
                            name: "photo_camera"
                            size: 18
                            color: "white"
                        }
                        BusyIndicator {
                            anchors.centerIn: parent
                            visible: profile.uploading
                            running: visible
                            width: 24
                            height: 24
                            Material.accent: "white"
                        }
                    }
                }
            }

            TextField {
                objectName: "nameField"
                Layout.fillWidth: true
                placeholderText: "Ism"
                Accessible.name: placeholderText
                text: profile.name
                onTextChanged: profile.name = text
            }
            TextField {
                id: phoneField
                objectName: "phoneField"
                Layout.fillWidth: true
                placeholderText: "Telefon"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                Accessible.name: placeholderText
                text: profile.phone
                onTextChanged: profile.phone = text

                UzPhoneController {
                    target: phoneField
                }
            }
            TextField {
                objectName: "positionField"
                Layout.fillWidth: true
                placeholderText: "Lavozim"
                Accessible.name: placeholderText
                text: profile.position
                onTextChanged: profile.position = text
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 2 * Theme.unit
                rowSpacing: Theme.unit

                Label {
                    Layout.preferredWidth: 70
                    text: "Email"
                    color: page.Material.hintTextColor
                }
                Label {
                    objectName: "emailValue"
                    Layout.fillWidth: true
                    text: profile.email
                    font.weight: Font.Medium
                    elide: Label.ElideRight
                }
                Label {
                    Layout.preferredWidth: 70
                    text: "Rol"
                    color: page.Material.hintTextColor
                }
                Label {
                    objectName: "roleValue"
                    Layout.fillWidth: true
                    text: profile.role
                    font.weight: Font.Medium
                }
            }

            IconLabelButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: "Saqlash"
                iconName: "save"
                highlighted: true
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
