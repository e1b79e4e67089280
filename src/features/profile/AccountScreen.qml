import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Profile
import Dorvexa.Session
import Dorvexa.Ui

// The user's hub: who is signed in, then the profile, the staff pages for
// owners and administrators, the settings and the update check.
Page {
    id: page

    readonly property bool signedIn: Auth.state.hasUser
    readonly property string role: signedIn ? Auth.state.user.role : ""
    readonly property string displayName: signedIn ? Auth.state.user.name : "—"
    readonly property string email: signedIn ? Auth.state.user.email : ""
    readonly property string profileScreen: Qt.resolvedUrl("ProfileScreen.qml")

    objectName: "accountScreen"

    header: AppBar {
        title: "Profil"
        backVisible: true
    }

    MyProfileWatch {
        id: profile
    }
    UpdateCheckAction {
        id: updates
    }

    ScrollView {
        id: scroll
        anchors.fill: parent

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 0

            ItemDelegate {
                id: banner

                objectName: "accountHeader"
                Layout.fillWidth: true
                padding: 3 * Theme.unit
                Accessible.name: page.displayName
                onClicked: profile.openThenReload(page.profileScreen)

                background: Item {
                    clip: true
                    // A diagonal blue gradient: a vertical one, turned.
                    Rectangle {
                        anchors.centerIn: parent
                        width: Math.hypot(parent.width, parent.height)
                        height: width
                        rotation: -45
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.primaryStrong }
                            GradientStop { position: 1; color: Theme.primarySoft }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        color: Theme.textOnPrimary
                        opacity: banner.down ? 0.16 : banner.hovered ? 0.08 : 0
                    }
                }

                contentItem: RowLayout {
                    spacing: 2 * Theme.unit

                    Avatar {
                        objectName: "headerAvatar"
                        size: 8 * Theme.unit
                        name: page.displayName
                        source: Media.imageUrl(profile.avatarUrl)
                        foreground: Theme.textOnPrimary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.unit / 2

                        TextLabel {
                            objectName: "headerName"
                            Layout.fillWidth: true
                            text: page.displayName
                            color: Theme.textOnPrimary
                            font.pixelSize: Theme.titleSize
                            font.bold: true
                            elide: Label.ElideRight
                        }
                        TextLabel {
                            objectName: "headerRole"
                            Layout.fillWidth: true
                            text: Roles.label(page.role) + (page.email !== "" ? " · " + page.email : "")
                            color: Theme.tint(Theme.textOnPrimary, 0.85)
                            elide: Label.ElideRight
                        }
                    }
                    Icon {
                        name: "chevron_right"
                        color: Theme.textOnPrimary
                    }
                }
            }

            ListRow {
                objectName: "profileEntry"
                iconName: "person"
                title: "Profil ma'lumotlari"
                subtitle: "Ism, telefon, rasm, parol"
                chevron: true
                onClicked: profile.openThenReload(page.profileScreen)
            }
            ListRow {
                objectName: "employeesEntry"
                visible: Roles.managesStaff(page.role)
                iconName: "groups"
                title: "Xodimlar"
                subtitle: "Xodimlar, rollar, maosh foizi"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Employees))
            }
            ListRow {
                objectName: "attendanceEntry"
                visible: Roles.managesStaff(page.role)
                iconName: "event_available"
                title: "Davomat"
                subtitle: "Keldi/ketdi — kun bo'yicha"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Attendance))
            }
            ListRow {
                objectName: "salaryEntry"
                visible: Roles.managesStaff(page.role)
                iconName: "payments"
                title: "Maosh (ish haqi)"
                subtitle: "Hisob-kitob va maosh berish"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Salary))
            }
            ListRow {
                objectName: "currenciesEntry"
                visible: Roles.managesStaff(page.role)
                iconName: "currency_exchange"
                title: "Valyuta kurslari"
                subtitle: "USD/EUR kursi — ombor qiymati va foyda uchun"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Currencies))
            }
            ListRow {
                objectName: "settingsEntry"
                iconName: "settings"
                title: "Sozlamalar"
                subtitle: "Printer, mavzu, Telegram, ilova"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Settings))
            }
            Divider {
                Layout.topMargin: Theme.unit
                Layout.bottomMargin: Theme.unit
            }
            ListRow {
                objectName: "updateEntry"
                iconName: "system_update"
                title: "Yangilanishni tekshirish"
                subtitle: "Yangi versiya bo'lsa yuklab o'rnatiladi"
                onClicked: updates.run()
            }
            TextLabel {
                objectName: "versionLine"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 2 * Theme.unit
                Layout.bottomMargin: 3 * Theme.unit
                text: "DORVEXA · v" + App.version
                font.pixelSize: Theme.smallSize
                color: Theme.muted
            }
        }
    }
}
