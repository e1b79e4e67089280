#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// Every page, dialog and sheet one module opens in another, by name: C++
// calls Routes::url(Routes::Account), QML `Routes.urlOf(Routes.Account)`.
// Each module registers the routes it owns (ROUTES in its CMakeLists.txt);
// the table binding the names to the modules' files is generated, so core
// names no page of an area.
class Routes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Route {
        // The window and the kit.
        Main,
        RouteFrame,
        ConfirmDialog,
        UpdateDialog,
        Placeholder,
        // Account and settings.
        Account,
        AvatarSourceSheet,
        PasswordDialog,
        DeviceRemoveDialog,
        Profile,
        Devices,
        Settings,
        Fiscal,
        SetPinDialog,
        RingtoneDialog,
        LabelSizeDialog,
        TelegramLinkDialog,
        // Catalogue and stock.
        ProductForm,
        ProductDetail,
        Stock,
        Scanner,
        ProductCard,
        ProductPicker,
        LabelPrint,
        AiImport,
        Inventory,
        StockIn,
        Writeoff,
        SupplierOrders,
        SupplierOrderDraft,
        Receiving,
        SupplierSheet,
        SupplierPayment,
        ReceivingList,
        ScanReceiving,
        // Documents, sales and shifts.
        ImportResultDialog,
        DocHistory,
        CustomerPicker,
        NewCustomerDialog,
        CounterpartyDetail,
        SalesHistory,
        SaleEdit,
        SaleOpener,
        ShiftReport,
        ShiftsList,
        ShiftCloseDialog,
        Notifications,
        // Tasks and document lists.
        Tasks,
        TaskEditor,
        DocList,
        // Indicators, period screens and search.
        Profit,
        SalesDrill,
        KassaDrill,
        GlobalSearch,
        // Reports.
        Reports,
        ReportView,
        // Money and staff.
        Currencies,
        CashAccounts,
        Expenses,
        Payments,
        PaymentForm,
        Salary,
        // Staff and attendance.
        Employees,
        EmployeeEditDialog,
        EmployeeCreateDialog,
        Attendance,
        WorkSessionDialog,
        GeoSettingsDialog,
        // Assistant.
        Assistant,
        // Chat.
        ChatHome,
        ChatConversation,
        // Calls.
        Call,
        GroupCall,
        RingingDialog,
    };
    Q_ENUM(Route)

    struct Entry
    {
        Route route;
        const char *path; // below qrc:/qt/qml/Dorvexa/
    };

    using QObject::QObject;

    // Empty for a route no module registered.
    static QUrl url(Route route);
    Q_INVOKABLE QUrl urlOf(Route route) const { return url(route); }

private:
    static const Entry kTable[];
    static const int kTableSize;
};
