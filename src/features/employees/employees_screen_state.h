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
    QCoro::Task<> loadWarehouses();

    // The edit dialog of the row's user; the owner's says why not. A
    // refused dialog opens again as it was left, with the reason.
    Q_INVOKABLE void edit(int row) { editUser(row); }
    Q_INVOKABLE void add() { addUser(); }
    QCoro::Task<> editUser(int row);
    QCoro::Task<> addUser();

    // The warehouse choice: "Yo'q (o'z savdosidan %)" first, then every
    // loaded warehouse.
    QStringList warehouseChoices() const;
    // The roles a dialog offers: ADMIN, MANAGER, CASHIER, VIEWER, and a
    // stored code outside them last, shown as it is.
    static QStringList roleCodes(const QString &stored);

protected:
    void started() override;

private:
    QCoro::Task<> editWith(StaffMember user, QVariantMap args);
    QCoro::Task<> addWith(QVariantMap args);
    void rebuild();
    // The warehouse id of a choice; `stored` for none of the choices.
    std::optional<QString> warehouseOf(int choice, const std::optional<QString> &stored) const;

    QList<StaffMember> m_users;
    QHash<QString, double> m_balances;
    bool m_balancesRead = false;
    QList<WarehouseRef> m_warehouses;
    RetryKey m_editKey;
    RetryKey m_addKey;
};
