#pragma once

#include "backoffice/action_key.h"
#include "backoffice/warehouse_endpoints.h"
#include "backoffice/records/staff_member.h"
#include "features/employees/employee_row.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// The organisation's users with their role, presence and the salary still
// owed; the place to add a user and change one (never the owner).
class EmployeesScreenState : public ListScreenState<EmployeeRow>
{
    Q_OBJECT
    QML_ELEMENT
    // The dialogs' salary-warehouse choice, and why it is missing when the
    // warehouses could not be read; an open dialog follows both.
    Q_PROPERTY(QStringList warehouseChoices READ warehouseChoices NOTIFY warehousesChanged)
    Q_PROPERTY(QString warehouseError READ warehouseError NOTIFY warehousesChanged)
    Q_PROPERTY(bool readingWarehouses READ readingWarehouses NOTIFY warehousesChanged)
public:
    static inline const QString kOwnerLocked =
        QStringLiteral("Egasi hisobini bu yerda o'zgartirib bo'lmaydi");
    static inline const QString kShortPassword =
        QStringLiteral("Parol kamida 6 ta belgidan iborat bo'lishi kerak");
    static inline const QString kCreateMissing = QStringLiteral("Ism, email va parol (6+) majburiy");
    static inline const QString kNoWarehouse = QStringLiteral("Yo'q (o'z savdosidan %)");

    using ListScreenState::ListScreenState;
    ~EmployeesScreenState() override { endAlive(); }

    const RecordListModel<EmployeeRow> &employeeRows() const { return m_rows; }

    // The users, with the salary balances until a read of them answered
    // (so a refresh, a pull or a save reads the users only).
    QCoro::Task<> load() override;
    // Once at the start, and again by a dialog's "Qayta urinish".
    QCoro::Task<> loadWarehouses();
    Q_INVOKABLE void retryWarehouses() { loadWarehouses(); }

    // The edit dialog of the row's user; the owner's says why not. A
    // refused dialog opens again as it was left, with the reason.
    Q_INVOKABLE void edit(int row) { editUser(row); }
    Q_INVOKABLE void add() { addUser(); }
    QCoro::Task<> editUser(int row);
    QCoro::Task<> addUser();

    // The warehouse choice: "Yo'q (o'z savdosidan %)" first, then every
    // loaded warehouse.
    QStringList warehouseChoices() const;
    QString warehouseError() const { return m_warehouseError; }
    bool readingWarehouses() const { return m_readingWarehouses; }
    // The choice of a stored salary warehouse: 0 for none (null), -1 for
    // one that is not among the loaded warehouses.
    Q_INVOKABLE int warehouseChoiceOf(const QVariant &id) const;
    // The roles a dialog offers: ADMIN, MANAGER, CASHIER, VIEWER, and a
    // stored code outside them last, shown as it is.
    static QStringList roleCodes(const QString &stored);

Q_SIGNALS:
    void warehousesChanged();

protected:
    void started() override;

private:
    // A dialog's arguments with the warehouses as they are now, and this
    // state, which the dialog asks to read them again.
    QVariantMap withWarehouses(QVariantMap args);
    QCoro::Task<> editWith(StaffMember user, QVariantMap args);
    QCoro::Task<> addWith(QVariantMap args);
    void rebuild();
    // The warehouse id of a choice; `stored` for none of the choices.
    std::optional<QString> warehouseOf(int choice, const std::optional<QString> &stored) const;

    QList<StaffMember> m_users;
    QHash<QString, double> m_balances;
    bool m_balancesRead = false;
    QList<WarehouseRef> m_warehouses;
    QString m_warehouseError;
    bool m_readingWarehouses = false;
    RetryKey m_editKey;
    RetryKey m_addKey;
};
