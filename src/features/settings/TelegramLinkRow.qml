import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Settings
import Dorvexa.Ui

// Links the user's account to the back office's Telegram bot, or unlinks it.
ListRow {
    id: row

    objectName: "telegramRow"
    iconName: "send"
    iconColor: !link.loading && link.linked ? Theme.primary : Theme.textOnSurface
    title: link.loading ? "Telegram" : link.linked ? "Telegram ulangan ✓" : "Telegramга ulash"
    subtitle: link.loading ? "" : link.linked ? "Savdolaringiz Telegramга kelib turadi"
                                              : "Har bir savdongiz Telegramга kelishi uchun ulang"

    TelegramLinkState {
        id: link
    }

    BusyIndicator {
        objectName: "telegramSpinner"
        visible: link.loading || link.busy
        running: visible
        implicitWidth: 3 * Theme.unit
        implicitHeight: 3 * Theme.unit
        padding: 0
    }
    Button {
        objectName: "telegramButton"
        visible: !link.loading && !link.busy
        flat: true
        text: link.linked ? "Uzish" : "Ulash"
        Accessible.name: text
        onClicked: link.linked ? link.disconnectAccount() : link.connectAccount()
    }
}
