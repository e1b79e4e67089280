import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Dorvexa.Core
import Dorvexa.Ui

// The second tab: a fixed menu of the organisation's documents, money,
// stock and reports, the same for every role. It loads nothing; the screens
// it opens check access themselves.
Page {
    id: page

    readonly property url placeholder: Routes.urlOf(Routes.Placeholder)
    readonly property url stockScreen: Routes.urlOf(Routes.Stock)
    readonly property url inventoryScreen: Routes.urlOf(Routes.Inventory)
    readonly property url receivingScreen: Routes.urlOf(Routes.Receiving)
    readonly property url salesScreen: Routes.urlOf(Routes.SalesHistory)
    readonly property url profitScreen: Routes.urlOf(Routes.Profit)
    readonly property url cashAccountsScreen: Routes.urlOf(Routes.CashAccounts)
    readonly property url expensesScreen: Routes.urlOf(Routes.Expenses)
    readonly property url docListScreen: Routes.urlOf(Routes.DocList)

    // One entry per row, in order: a section heading or a tile. A tile with
    // `url` opens that page; one with `stub` only says it is coming.
    readonly property var entries: [
        { "section": "Sotuv" },
        { "title": "Mijoz buyurtmalari", "icon": "shopping_bag", "tone": Theme.accentBlue, "kind": "orders" },
        { "title": "Hisob-fakturalar", "icon": "shopping_bag", "tone": Theme.accentBlue, "kind": "invoices" },
        { "title": "Jo'natmalar (sotuvlar)", "icon": "shopping_bag", "tone": Theme.accentBlue, "url": salesScreen },
        { "title": "Qaytarishlar", "icon": "shopping_bag", "tone": Theme.accentBlue, "kind": "retail-returns" },
        { "section": "Xaridlar" },
        { "title": "Yetkazib beruvchi buyurtmalari", "icon": "local_shipping", "tone": Theme.accentRed, "url": Routes.urlOf(Routes.SupplierOrders) },
        { "title": "Hisob-fakturalar", "icon": "local_shipping", "tone": Theme.accentRed, "stub": true },
        { "title": "Qabullar", "icon": "local_shipping", "tone": Theme.accentRed, "url": Routes.urlOf(Routes.ReceivingList) },
        { "section": "Pul" },
        { "title": "Kassa hisoblari", "icon": "savings", "tone": Theme.accentGreen, "url": cashAccountsScreen },
        { "title": "Xarajatlar", "icon": "receipt_long", "tone": Theme.accentGreen, "url": expensesScreen },
        { "title": "To'lovlar", "icon": "account_balance_wallet", "tone": Theme.accentGreen, "url": Routes.urlOf(Routes.Payments) },
        { "section": "Ombor" },
        { "title": "Ko'chirishlar", "icon": "inventory_2", "tone": Theme.accentDeepPurple, "kind": "transfers" },
        { "title": "Inventarizatsiya", "icon": "inventory_2", "tone": Theme.accentDeepPurple, "url": inventoryScreen },
        { "title": "Hisobdan chiqarish", "icon": "inventory_2", "tone": Theme.accentDeepPurple, "url": Routes.urlOf(Routes.Writeoff) },
        { "title": "Kirim qilish (oprixod)", "icon": "inventory_2", "tone": Theme.accentDeepPurple, "url": Routes.urlOf(Routes.StockIn) },
        { "title": "Ombor qoldig'i", "icon": "inventory_2", "tone": Theme.accentDeepPurple, "url": stockScreen },
        { "section": "Hisobotlar" },
        { "title": "Foyda tahlili", "icon": "savings", "tone": Theme.accentTeal, "url": profitScreen },
        { "title": "Barcha hisobotlar", "icon": "bar_chart", "tone": Theme.accentTeal, "url": Routes.urlOf(Routes.Reports) }
    ]

    // A tile with `kind` lists that document collection; screens not built
    // yet open as a page with the tile's title.
    function open(entry) {
        if (entry.stub) {
            Snackbar.show("Bu bo'lim tez orada qo'shiladi");
            return;
        }
        if (entry.url)
            Navigator.push(entry.url);
        else if (entry.kind)
            Navigator.push(docListScreen, { "title": entry.title, "kind": entry.kind });
        else
            Navigator.push(placeholder, { "screenTitle": entry.title });
    }

    objectName: "documentsScreen"
    header: AppBar {
        title: "Hujjatlar"
        centerTitle: true
    }

    MenuList {
        objectName: "documentsList"
        anchors.fill: parent
        entries: page.entries
        sectionName: "docSection"
        tileName: "docTile"
        filledBadges: true
        onOpened: entry => page.open(entry)
    }
}
