/*
 * Runs the staff list and its two dialogs. Start-up reads the users with their salary balances
 * and, separately, the warehouses; the rows are then rebuilt from the cached users and balances.
 * Editing and adding share one pattern: open a dialog, check its answer, reopen it filled in when
 * refused, otherwise send the change and, on success, read the list again. A co_await may outlast
 * the screen, so members are touched after one only once `alive` has been checked.
 */
#include "features/employees/employees_screen_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"
#include "core/typed_number.h"
#include "session/roles.h"

#include <QPointer>

namespace {
const QStringList kOfferedRoles{QStringLiteral("ADMIN"), QStringLiteral("MANAGER"), QStringLiteral("CASHIER"),
                                QStringLiteral("VIEWER")};
const QString kCashier = QStringLiteral("CASHIER");

// Keeps the order of the codes, so an index chosen among the labels is also the index of the code.
QStringList labelsOf(const QStringList &codes)
{
    QStringList out;
    for (const QString &code : codes)
        out << roles::label(code);
    return out;
}

// Text that yields no number becomes 0, so an unreadable percent is sent as 0 rather than refused.
double typedPercent(const QVariant &text)
{
    return parseTypedNumber(text.toString()).value_or(0);
}

QString field(const QVariantMap &answer, const char *key)
{
    return answer.value(QLatin1String(key)).toString();
}

// A later row of the same user replaces an earlier one.
QHash<QString, double> balancesOf(const QList<SalaryBalance> &rows)
{
    QHash<QString, double> balances;
    for (const SalaryBalance &b : rows)
        balances.insert(b.userId, b.balance);
    return balances;
}

// The dialog as the user left it, to open again with the reason it was
// refused: nothing typed or chosen is lost.
QVariantMap refilled(QVariantMap args, const QVariantMap &answer, const QString &reasonKey,
                     const QString &reason)
{
    // The answer wins over the arguments the dialog was opened with; arguments it does not mention
    // carry over unchanged.
    for (auto it = answer.cbegin(); it != answer.cend(); ++it)
        args.insert(it.key(), it.value());
    args.insert(reasonKey, reason);
    return args;
}
} // namespace

void EmployeesScreenState::started()
{
    load();
    loadWarehouses();
}

QCoro::Task<> EmployeesScreenState::load()
{
    const auto ticket = m_loads.begin();
    const auto alive = this->alive();
    setLoading(true);
    // The salary balances come with the users until a read of them answered:
    // a row without its amount would read as nothing owed.
    const bool withBalances = !m_balancesRead;
    records::ListRead<SalaryBalance> balances;
    auto &staff = StaffEndpoints::of(ctx());
    // Started together, awaited one by one.
    auto usersRead = staff.loadStaff();
    std::optional<QCoro::Task<records::ListRead<SalaryBalance>>> balancesRead;
    if (withBalances)
        balancesRead.emplace(staff.loadSalaryBalances());
    const records::ListRead<StaffMember> users = co_await std::move(usersRead);
    if (balancesRead)
        balances = co_await std::move(*balancesRead);
    // An older load that finishes late is dropped whole, balances included, so it cannot overwrite
    // a newer one.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // Stored before the users are checked: if only the users failed, the next load need not ask
    // for the balances again.
    if (withBalances && balances) {
        m_balances = balancesOf(*balances);
        m_balancesRead = true;
    }
    // The balances must have been read at least once, now or earlier; users alone are not shown,
    // and m_users keeps its previous list.
    if (!users || !m_balancesRead) {
        readFailed();
        co_return;
    }
    m_users = *users;
    rebuild();
    readDone(m_users.isEmpty());
}

QCoro::Task<> EmployeesScreenState::loadWarehouses()
{
    const auto alive = this->alive();
    // None read: only "Yo'q" to choose then.
    auto &endpoints = WarehouseEndpoints::of(ctx());
    const QList<WarehouseRef> warehouses = co_await endpoints.loadWarehouses();
    if (!alive)
        co_return;
    m_warehouses = warehouses;
}

void EmployeesScreenState::rebuild()
{
    const QDateTime now = ctx().clock().now();
    QList<EmployeeRow> rows;
    rows.reserve(m_users.size());
    for (const StaffMember &user : std::as_const(m_users)) {
        // A user with no balance entry gets nullopt, not 0, so the row shows no amount instead of
        // a zero.
        const auto found = m_balances.constFind(user.id);
        const std::optional<double> balance =
            found == m_balances.constEnd() ? std::nullopt : std::optional<double>(*found);
        rows.append(EmployeeRow::of(user, balance, now, ctx().baseUrl()));
    }
    m_rows.replace(rows);
}

// Place 0 is the no-warehouse choice, so warehouse i sits at i + 1; warehouseOf and editUser count
// on that shift.
QStringList EmployeesScreenState::warehouseChoices() const
{
    QStringList out{kNoWarehouse};
    for (const WarehouseRef &w : m_warehouses)
        out << w.name;
    return out;
}

// OWNER is never added. An empty code returns just the four offered roles; an unfamiliar one lands
// at index 4.
QStringList EmployeesScreenState::roleCodes(const QString &stored)
{
    QStringList codes = kOfferedRoles;
    if (!stored.isEmpty() && stored != QLatin1String("OWNER") && !codes.contains(stored))
        codes << stored;
    return codes;
}

// With 3 warehouses, choice 2 gives the one at index 1, while -1 or 4 falls through to `stored`,
// so a warehouse missing from the list survives an edit of other fields.
std::optional<QString> EmployeesScreenState::warehouseOf(int choice,
                                                         const std::optional<QString> &stored) const
{
    if (choice == 0)
        return std::nullopt;
    if (choice > 0 && choice <= m_warehouses.size())
        return m_warehouses.at(choice - 1).id;
    return stored;
}

QCoro::Task<> EmployeesScreenState::editUser(int row)
{
    if (row < 0 || row >= m_users.size())
        co_return;
    // A copy, since a reload may replace m_users while the dialog is open.
    const StaffMember user = m_users.at(row);
    if (user.role == QStringLiteral("OWNER")) {
        snack(kOwnerLocked);
        co_return;
    }
    // A code the dialog does not offer stays as it is; no role at all starts as "Kassir".
    const QStringList codes = roleCodes(user.role.value_or(QString()));
    const QString role = user.role && !user.role->isEmpty() ? *user.role : kCashier;
    // -1 marks a stored warehouse that is absent from the loaded list; the loop replaces it on a
    // match.
    int warehouseChoice = user.salaryWarehouseId ? -1 : 0;
    for (int i = 0; i < m_warehouses.size(); ++i)
        if (user.salaryWarehouseId == m_warehouses.at(i).id)
            warehouseChoice = i + 1;
    const QVariantMap args{
        {QStringLiteral("title"), user.name.value_or(QStringLiteral("Xodim"))},
        {QStringLiteral("name"), user.name.value_or(QString())},
        {QStringLiteral("position"), user.position.value_or(QString())},
        {QStringLiteral("percent"), fmt::qty(user.salaryPercent.value_or(0))},
        {QStringLiteral("roleChoices"), labelsOf(codes)},
        {QStringLiteral("roleIndex"), int(codes.indexOf(role))},
        {QStringLiteral("warehouseChoices"), warehouseChoices()},
        {QStringLiteral("warehouseIndex"), warehouseChoice},
    };
    QCoro::Task<> editing = editWith(user, args);
    co_await std::move(editing);
}

QCoro::Task<> EmployeesScreenState::editWith(StaffMember user, QVariantMap args)
{
    // Rebuilt from the same stored role as in editUser, so the index the dialog returns points
    // into the list its labels came from.
    const QStringList codes = roleCodes(user.role.value_or(QString()));
    const QString role = user.role && !user.role->isEmpty() ? *user.role : kCashier;
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::EmployeeEditDialog, args, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QString password = field(*answer, "password");
    // A short password is refused aloud: dropping it would say "Saqlandi"
    // while the old one stays. The dialog comes back as it was left.
    if (!password.isEmpty() && password.size() < 6) {
        snack(kShortPassword);
        const QVariantMap again = refilled(args, *answer, QStringLiteral("passwordError"), kShortPassword);
        // Each refusal nests another call, and this one waits until it ends. The user is the same
        // copy, so the stored role and warehouse still serve as fallbacks.
        QCoro::Task<> retyping = editWith(user, again);
        co_await std::move(retyping);
        co_return;
    }
    const QString name = field(*answer, "name").trimmed();
    const int roleIndex = answer->value(QStringLiteral("roleIndex")).toInt();
    RecordChange<UserEdit> edit;
    edit.id = user.id;
    // A blank name or password is left unset in the change, whereas the position is assigned even
    // when empty, so clearing it is sent.
    if (!name.isEmpty())
        edit.change.name = name;
    if (!password.isEmpty())
        edit.change.password = password;
    edit.change.position = field(*answer, "position").trimmed();
    // An index outside the list keeps the role the dialog started from: with four codes, -1 or 4
    // falls back to `role`.
    edit.change.role = roleIndex >= 0 && roleIndex < codes.size() ? codes.at(roleIndex) : role;
    edit.change.salaryPercent = typedPercent(answer->value(QStringLiteral("percent")));
    edit.change.salaryWarehouseId =
        warehouseOf(answer->value(QStringLiteral("warehouseIndex")).toInt(), user.salaryWarehouseId);
    // The key is taken from the finished edit, so the fields must be set before this point; the
    // result settles it afterwards.
    const ActionKey key = m_editKey.keyFor(edit);
    const WriteResult result = co_await StaffEndpoints::of(*ctx).updateUser(edit, key);
    if (!alive)
        co_return;
    m_editKey.settle(result);
    if (result.ok) {
        snack(QStringLiteral("Saqlandi"));
        load();
    } else {
        snack(result.error.value_or(QStringLiteral("Xato")));
    }
}

QCoro::Task<> EmployeesScreenState::addUser()
{
    const QVariantMap args{
        {QStringLiteral("roleChoices"), labelsOf(kOfferedRoles)},
        {QStringLiteral("roleIndex"), int(kOfferedRoles.indexOf(kCashier))},
        {QStringLiteral("warehouseChoices"), warehouseChoices()},
        {QStringLiteral("warehouseIndex"), 0},
    };
    QCoro::Task<> adding = addWith(args);
    co_await std::move(adding);
}

QCoro::Task<> EmployeesScreenState::addWith(QVariantMap args)
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::EmployeeCreateDialog, args, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QString name = field(*answer, "name").trimmed();
    const QString email = field(*answer, "email").trimmed();
    const QString password = field(*answer, "password");
    // Unlike in an edit, the password is required: an empty one has size 0 and is refused along
    // with the short ones. Five characters fail, six pass.
    if (name.isEmpty() || email.isEmpty() || password.size() < 6) {
        snack(kCreateMissing);
        // Back as it was left, with the reason on it.
        const QVariantMap again = refilled(args, *answer, QStringLiteral("message"), kCreateMissing);
        QCoro::Task<> retyping = addWith(again);
        co_await std::move(retyping);
        co_return;
    }
    // Starts as a cashier with 0 percent, no position and no warehouse; the answer below then
    // fills these in.
    NewUser user{email, name, password, std::nullopt, kCashier, 0, std::nullopt};
    const QString typedPosition = field(*answer, "position").trimmed();
    if (!typedPosition.isEmpty())
        user.position = typedPosition;
    const int roleIndex = answer->value(QStringLiteral("roleIndex")).toInt();
    if (roleIndex >= 0 && roleIndex < kOfferedRoles.size())
        user.role = kOfferedRoles.at(roleIndex);
    user.salaryPercent = typedPercent(answer->value(QStringLiteral("percent")));
    // A new user has no stored warehouse to keep, so a choice out of range also means none.
    user.salaryWarehouseId =
        warehouseOf(answer->value(QStringLiteral("warehouseIndex")).toInt(), std::nullopt);
    const ActionKey key = m_addKey.keyFor(user);
    const WriteResult result = co_await StaffEndpoints::of(*ctx).createUser(user, key);
    if (!alive)
        co_return;
    m_addKey.settle(result);
    if (result.ok) {
        snack(QStringLiteral("Xodim qo'shildi"));
        load();
    } else {
        snack(result.error.value_or(QStringLiteral("Xato")));
    }
}
