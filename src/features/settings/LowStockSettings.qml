import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Dorvexa.Settings
import Dorvexa.Ui

// The organisation's low-stock notifications, kept on the server.
ColumnLayout {
    id: block

    Layout.fillWidth: true
    spacing: 0

    LowStockState {
        id: lowStock
    }

    StateView {
        objectName: "lowStockState"
        Layout.fillWidth: true
        Layout.margins: 2 * Theme.unit
        source: lowStock
    }
    SwitchRow {
        objectName: "lowStockNotify"
        visible: lowStock.status === "ready"
        iconName: "inventory"
        title: "Kam qoldiq bildirishnomasi"
        subtitle: "Mahsulot ogohlantirish chegarasiga tushganda xabar berilsin"
        switchedOn: lowStock.notify
        onToggledTo: on => lowStock.setNotify(on)
    }
    SwitchRow {
        objectName: "lowStockEmail"
        visible: lowStock.status === "ready"
        enabled: lowStock.notify
        iconName: "email"
        title: "Emailga yuborish"
        subtitle: "Kam qoldiq xabarini egasi emailiga jo'natish"
        switchedOn: lowStock.email
        onToggledTo: on => lowStock.setEmail(on)
    }
}
