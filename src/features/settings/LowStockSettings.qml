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

    BusyIndicator {
        objectName: "lowStockSpinner"
        Layout.alignment: Qt.AlignHCenter
        Layout.margins: 2 * Theme.unit
        visible: lowStock.loading
        running: visible
    }
    SwitchRow {
        objectName: "lowStockNotify"
        visible: !lowStock.loading
        iconName: "inventory"
        title: "Kam qoldiq bildirishnomasi"
        subtitle: "Mahsulot ogohlantirish chegarasiga tushganda xabar berilsin"
        switchedOn: lowStock.notify
        onToggledTo: on => lowStock.setNotify(on)
    }
    SwitchRow {
        objectName: "lowStockEmail"
        visible: !lowStock.loading
        enabled: lowStock.notify
        iconName: "email"
        title: "Emailga yuborish"
        subtitle: "Kam qoldiq xabarini egasi emailiga jo'natish"
        switchedOn: lowStock.email
        onToggledTo: on => lowStock.setEmail(on)
    }
}
