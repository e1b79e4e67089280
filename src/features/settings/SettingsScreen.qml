import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.BackOffice
import Dorvexa.Core
import Dorvexa.Print
import Dorvexa.Session
import Dorvexa.Settings
import Dorvexa.Ui

// The settings of this computer and of the account. Everything shown comes
// from the settings, the signed-in user, the selected point and the app lock;
// each control writes through their owners.
Page {
    id: page

    readonly property var values: Settings.value
    readonly property bool signedIn: Auth.state.hasUser
    readonly property string userName: signedIn ? Auth.state.user.name : ""
    readonly property string role: signedIn ? Auth.state.user.role : ""
    readonly property string email: signedIn ? Auth.state.user.email : ""
    readonly property bool admin: settings.isAdmin(role)
    // Which printer the picker chooses: "receipt" or "label".
    property string pickingPrinter

    objectName: "settingsScreen"

    header: AppBar {
        title: "Sozlamalar"
        backVisible: true
    }

    SettingsScreenState {
        id: settings
    }
    MyProfileWatch {
        id: profile
    }
    UpdateCheckAction {
        id: updates
    }
    PrinterPickerDialog {
        id: printerPicker
        onChosen: (url, name) => page.pickingPrinter === "label" ? settings.setLabelPrinter(url, name)
                                                                  : settings.setPrinter(url, name)
    }

    function pickPrinter(which) {
        pickingPrinter = which;
        printerPicker.open();
    }

    // The cross that empties a chosen value.
    component ClearButton: AppBarAction {
        property string tip

        label: tip
        iconName: "close"
        iconColor: Theme.muted
    }

    ScrollView {
        id: scroll
        anchors.fill: parent

        ColumnLayout {
            width: scroll.availableWidth
            spacing: 0

            SectionHeader {
                text: "Foydalanuvchi"
            }
            ListRow {
                objectName: "userRow"
                title: page.signedIn ? page.userName : "—"
                subtitle: page.email + " · " + page.role
                leading: Component {
                    Item {
                        implicitWidth: 5 * Theme.unit
                        implicitHeight: 5 * Theme.unit

                        Avatar {
                            objectName: "userAvatar"
                            anchors.fill: parent
                            size: 5 * Theme.unit
                            name: page.userName
                            initial: page.userName.trim() !== "" ? page.userName.trim().charAt(0).toUpperCase() : ""
                            source: Media.imageUrl(profile.avatarUrl)
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: page.userName.trim() === "" && profile.avatarUrl === ""
                            name: "person"
                            color: Theme.primary
                        }
                    }
                }
                onClicked: profile.openThenReload(Routes.urlOf(Routes.Profile))
            }
            ListRow {
                objectName: "pointRow"
                iconName: "store"
                title: "Savdo nuqtasi"
                subtitle: PosSession.session.hasPoint ? PosSession.session.pointName : "—"
                hoverEnabled: false

                Button {
                    objectName: "changePointButton"
                    text: "Almashtirish"
                    flat: true
                    Accessible.name: text
                    onClicked: PosSession.changePoint()
                }
            }

            Divider {
                Layout.topMargin: Theme.unit
            }
            SectionHeader {
                text: "Kassa"
            }
            SwitchRow {
                objectName: "autoPrint"
                iconName: "print"
                title: "Chekni avtomatik chop etish"
                subtitle: "Chek yopilgach chek darhol bosiladi"
                switchedOn: page.values.autoPrint
                onToggledTo: on => settings.setAutoPrint(on)
            }
            ListRow {
                objectName: "receiptFormatRow"
                iconName: "receipt_long"
                title: "Chek formati"
                subtitle: settings.receiptFormatLabel(page.values.receiptFormat)
                chevron: true
                onClicked: settings.chooseReceiptFormat()
            }
            ListRow {
                objectName: "printerRow"
                iconName: "print"
                title: "Printer"
                subtitle: page.values.printerName !== "" ? page.values.printerName
                                                         : "Har safar tizim dialogi orqali tanlanadi"
                chevron: page.values.printerName === ""
                onClicked: page.pickPrinter("receipt")

                ClearButton {
                    objectName: "clearPrinter"
                    visible: page.values.printerName !== ""
                    tip: "Printerni o'chirish"
                    onClicked: settings.clearPrinter()
                }
            }
            ListRow {
                objectName: "printTargetRow"
                iconName: "call_split"
                title: "Chek qayerdan chiqadi"
                subtitle: settings.printTargetLabel(page.values.printTarget)
                chevron: true
                onClicked: settings.choosePrintTarget()
            }
            SwitchRow {
                objectName: "printServer"
                iconName: "dns"
                title: "Bu qurilma — chop etish serveri"
                subtitle: "Printer shu kompyuterga ulangan. Boshqa qurilmalar cheklarini shu chiqaradi (ilova ochiq turishi kerak)."
                switchedOn: page.values.printServer
                onToggledTo: on => settings.setPrintServer(on)
            }
            ListRow {
                objectName: "labelPrinterRow"
                iconName: "qr_code_2"
                title: "Yorliq (shtrix-kod) printeri"
                subtitle: page.values.labelPrinterName !== "" ? page.values.labelPrinterName
                                                              : "Har safar tizim dialogi orqali tanlanadi"
                chevron: page.values.labelPrinterName === ""
                onClicked: page.pickPrinter("label")

                ClearButton {
                    objectName: "clearLabelPrinter"
                    visible: page.values.labelPrinterName !== ""
                    tip: "Printerni o'chirish"
                    onClicked: settings.clearLabelPrinter()
                }
            }
            ListRow {
                objectName: "labelSizeRow"
                iconName: "straighten"
                title: "Yorliq o'lchami (mm)"
                subtitle: settings.labelSizeText(page.values.labelWidthMm, page.values.labelHeightMm)
                chevron: true
                onClicked: settings.editLabelSize()
            }
            SwitchRow {
                objectName: "gridDefault"
                iconName: "grid_view"
                title: "Asosiy ko'rinish — setka"
                subtitle: "O'chirilsa ro'yxat ko'rinishi"
                switchedOn: page.values.gridDefault
                onToggledTo: on => settings.setGridDefault(on)
            }
            ListRow {
                objectName: "themeRow"
                iconName: "palette"
                title: "Mavzu"
                subtitle: settings.themeLabel(page.values.theme)
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
            }
            Flow {
                objectName: "themeChips"
                Layout.fillWidth: true
                Layout.leftMargin: 2 * Theme.unit
                Layout.rightMargin: 2 * Theme.unit
                Layout.bottomMargin: Theme.unit
                spacing: Theme.unit

                Repeater {
                    model: [
                        {code: "light", label: "Oq", icon: "light_mode"},
                        {code: "dark", label: "Qora", icon: "dark_mode"},
                        {code: "system", label: "Sistema", icon: "brightness_auto"},
                        {code: "logo", label: "Logotipli", icon: "image"}
                    ]

                    Chip {
                        required property var modelData

                        objectName: "theme_" + modelData.code
                        text: modelData.label
                        iconName: modelData.icon
                        checked: page.values.theme === modelData.code
                        onClicked: settings.setTheme(modelData.code)
                    }
                }
            }
            ListRow {
                objectName: "logoRow"
                title: "Do'kon logotipi"
                subtitle: page.values.logoPath === "" ? "Standart (ilova logosi) — savatда ko'rinadi"
                                                      : "Tanlangan logotip"
                leading: Component {
                    Item {
                        implicitWidth: 5 * Theme.unit
                        implicitHeight: 5 * Theme.unit

                        Image {
                            id: logo
                            objectName: "logoImage"
                            anchors.centerIn: parent
                            width: 5 * Theme.unit
                            height: 5 * Theme.unit
                            source: settings.logoUrl(page.values.logoPath)
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                            cache: false
                            visible: status === Image.Ready
                        }
                        Icon {
                            anchors.centerIn: parent
                            visible: logo.status !== Image.Ready
                            name: "image"
                        }
                    }
                }
                onClicked: settings.pickLogo()

                Icon {
                    visible: page.values.logoPath === ""
                    name: "add_photo_alternate"
                    color: Theme.muted
                }
                ClearButton {
                    objectName: "clearLogo"
                    visible: page.values.logoPath !== ""
                    tip: "Standartga qaytarish"
                    onClicked: settings.clearLogo()
                }
            }
            ListRow {
                objectName: "ringtoneRow"
                iconName: "music_note"
                title: "Qo'ng'iroq ohangi"
                subtitle: settings.ringtoneLabel(page.values.callRingtone)
                chevron: true
                onClicked: settings.chooseRingtone()
            }
            ListRow {
                objectName: "devicesRow"
                iconName: "devices"
                title: "Kirilgan qurilmalar"
                subtitle: "Qaysi qurilmalardan kirilgan — chiqarish mumkin"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Devices))
            }
            SwitchRow {
                objectName: "appLock"
                iconName: "lock"
                title: "Ilovani qulflash"
                subtitle: "PIN + barmoq izi / yuz skaneri (kirishda so'raladi)"
                switchedOn: AppLock.enabled
                onToggledTo: on => settings.setLock(on)
            }
            ListRow {
                objectName: "changePinRow"
                visible: AppLock.enabled
                iconName: "pin"
                title: "PIN kodni o'zgartirish"
                chevron: true
                onClicked: settings.changePin()
            }

            Divider {
                Layout.topMargin: Theme.unit
                visible: page.admin
            }
            SectionHeader {
                objectName: "warehouseHeader"
                visible: page.admin
                text: "Ombor"
            }
            ListRow {
                objectName: "warehouseRow"
                visible: page.admin
                iconName: "warehouse"
                title: "Kirim/chiqim uchun standart ombor"
                subtitle: page.values.defaultWarehouseName !== "" ? page.values.defaultWarehouseName
                                                                  : "Joriy nuqta ombori"
                chevron: true
                onClicked: settings.chooseWarehouse()
            }
            // The warehouses could not be read: no picker with only the
            // point's own, but why, with "Qayta urinish" (which reads again).
            StateView {
                objectName: "warehouseFailed"
                Layout.fillWidth: true
                Layout.margins: 2 * Theme.unit
                visible: page.admin && mode !== ""
                error: settings.warehouseError
                loading: settings.warehouseError !== "" && settings.readingWarehouses
                onRetry: settings.chooseWarehouse()
            }

            Divider {
                Layout.topMargin: Theme.unit
                visible: page.admin
            }
            SectionHeader {
                objectName: "fiscalHeader"
                visible: page.admin
                text: "Soliq"
            }
            ListRow {
                objectName: "fiscalRow"
                visible: page.admin
                iconName: "account_balance"
                title: "Soliq (fiskal chek)"
                subtitle: "Fiskal modul sozlamalari"
                chevron: true
                onClicked: Navigator.push(Routes.urlOf(Routes.Fiscal))
            }

            Divider {
                Layout.topMargin: Theme.unit
            }
            SectionHeader {
                text: "Telegram"
            }
            TelegramLinkRow {}

            Divider {
                Layout.topMargin: Theme.unit
            }
            SectionHeader {
                text: "Kam qoldiq bildirishnomalari"
            }
            LowStockSettings {}

            Divider {
                Layout.topMargin: Theme.unit
            }
            SectionHeader {
                text: "Ilova"
            }
            ListRow {
                objectName: "serverRow"
                iconName: "cloud"
                title: "Server"
                subtitle: App.baseUrl
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
            }
            ListRow {
                objectName: "versionRow"
                iconName: "info"
                title: "Ilova"
                subtitle: "DORVEXA · v" + App.version
                hoverEnabled: false
                focusPolicy: Qt.NoFocus
            }
            ListRow {
                objectName: "updateRow"
                iconName: "system_update"
                title: "Yangilanishni tekshirish"
                subtitle: "Yangi versiya bo'lsa yuklab o'rnatiladi"
                onClicked: updates.run()
            }
            Item {
                Layout.preferredHeight: 3 * Theme.unit
            }
        }
    }
}
