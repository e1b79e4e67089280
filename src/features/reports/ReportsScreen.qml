import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// "Hisobotlar": every report the back office computes, by section. A tile
// opens the one report table with the report's key; snapshot reports take
// no period.
Page {
    id: page

    readonly property url reportScreen: Routes.urlOf(Routes.ReportView)

    // One entry per row, in order: a section heading or a report.
    readonly property var entries: [
        { "section": "Sotuv" },
        { "key": "top-products", "title": "Eng ko'p sotilgan", "icon": "trending_up", "noRange": false },
        { "key": "product-profit", "title": "Mahsulot foydasi", "icon": "savings", "noRange": false },
        { "key": "by-seller", "title": "Sotuvchilar bo'yicha", "icon": "badge", "noRange": false },
        { "key": "by-customer", "title": "Mijozlar bo'yicha", "icon": "people_outline", "noRange": false },
        { "key": "by-category", "title": "Kategoriyalar bo'yicha", "icon": "category", "noRange": false },
        { "key": "avg-check", "title": "O'rtacha chek", "icon": "receipt_long", "noRange": false },
        { "key": "abc", "title": "ABC tahlil (mahsulot)", "icon": "sort", "noRange": false },
        { "key": "abc-customers", "title": "ABC tahlil (mijoz)", "icon": "sort", "noRange": false },
        { "key": "returns-analysis", "title": "Qaytarmalar tahlili", "icon": "assignment_return", "noRange": false },
        { "section": "Ombor" },
        { "key": "reorder", "title": "Qayta buyurtma kerak", "icon": "add_shopping_cart", "noRange": true },
        { "key": "dead-stock", "title": "O'lik qoldiq (sotilmagan)", "icon": "inventory_2", "noRange": false },
        { "key": "valuation", "title": "Ombor qiymati", "icon": "warehouse", "noRange": true },
        { "key": "reservations", "title": "Rezervlar", "icon": "bookmark_border", "noRange": true },
        { "key": "expiry", "title": "Yaroqlilik muddati", "icon": "event_busy", "noRange": true },
        { "section": "Pul va mijozlar" },
        { "key": "receivables", "title": "Qarzdorlik (balans)", "icon": "account_balance", "noRange": true },
        { "key": "cash", "title": "Kassa qoldiqlari", "icon": "point_of_sale", "noRange": true },
        { "key": "loyalty", "title": "Keshbek / sodiqlik", "icon": "card_giftcard", "noRange": true }
    ]

    function open(entry) {
        Navigator.push(reportScreen, {
            "screenTitle": entry.title,
            "reportKey": entry.key,
            "noRange": entry.noRange
        });
    }

    objectName: "reportsScreen"
    header: AppBar {
        title: "Hisobotlar"
        centerTitle: true
        backVisible: true
    }

    MenuList {
        objectName: "reportsList"
        anchors.fill: parent
        entries: page.entries
        sectionName: "reportSection"
        tileName: "reportTile"
        onOpened: entry => page.open(entry)
    }
}
