/*
 * Describes how the JSON of staff, salaries, work sessions, profiles, settings, devices, tasks and
 * notifications maps onto records. As in the other record descriptors, an accessor returns one
 * const Desc that is built on its first call and shared afterwards. The accessors here do not
 * depend on each other, so they may be called in any order. Most fields are plain pairs of key and
 * member; taskItem() is the exception, with lambdas that fall back from one key to another and
 * refuse values of the wrong kind.
 */
#include "reference/records.h"

namespace ref {

// The id is required but the name is not, so a user without a name is still a readable record.
const Desc<StaffUser> &staffUser()
{
    static const Desc<StaffUser> d =
        Desc<StaffUser>("StaffUser").requiredId("id", &StaffUser::id).textOpt("name", &StaffUser::name);
    return d;
}

// The times last seen and last logged in are kept as optional text and not parsed, unlike "paidAt"
// in salaryPayment(). The salary percentage is optional as well, which keeps an unset one apart
// from 0.
const Desc<StaffMember> &staffMember()
{
    static const Desc<StaffMember> d = Desc<StaffMember>("StaffMember")
                                           .requiredId("id", &StaffMember::id)
                                           .textOpt("name", &StaffMember::name)
                                           .textOpt("role", &StaffMember::role)
                                           .textOpt("position", &StaffMember::position)
                                           .textOpt("avatarUrl", &StaffMember::avatarUrl)
                                           .textOpt("lastSeenAt", &StaffMember::lastSeenAt)
                                           .textOpt("lastLoginAt", &StaffMember::lastLoginAt)
                                           .looseNumberOpt("salaryPercent", &StaffMember::salaryPercent)
                                           .idOpt("salaryWarehouseId", &StaffMember::salaryWarehouseId);
    return d;
}

// Keyed by "userId", not "id". warehouseMode is derived by comparing "mode" with "warehouse", and
// the key "salaryPercent" fills the member percent. That percentage follows the plain number rule
// here and the optional loose one in staffMember().
const Desc<SalaryEntry> &salaryEntry()
{
    static const Desc<SalaryEntry> d = Desc<SalaryEntry>("SalaryEntry")
                                           .requiredId("userId", &SalaryEntry::userId)
                                           .textOpt("name", &SalaryEntry::name)
                                           .textIs("mode", "warehouse", &SalaryEntry::warehouseMode)
                                           .number("salaryPercent", &SalaryEntry::percent)
                                           .textOpt("warehouseName", &SalaryEntry::warehouseName)
                                           .number("todayAccrued", &SalaryEntry::todayAccrued)
                                           .number("accrued", &SalaryEntry::accrued)
                                           .number("paid", &SalaryEntry::paid)
                                           .number("balance", &SalaryEntry::balance);
    return d;
}

// The short form of a salary entry: the same "userId" and "balance" keys under the same rules,
// without the accruals.
const Desc<SalaryBalance> &salaryBalance()
{
    static const Desc<SalaryBalance> d = Desc<SalaryBalance>("SalaryBalance")
                                             .requiredId("userId", &SalaryBalance::userId)
                                             .number("balance", &SalaryBalance::balance);
    return d;
}

// Carries no id, so two payments with the same time, amount, account and note cannot be told apart
// by this record.
const Desc<SalaryPayment> &salaryPayment()
{
    static const Desc<SalaryPayment> d = Desc<SalaryPayment>("SalaryPayment")
                                             .time("paidAt", &SalaryPayment::paidAt)
                                             .number("amount", &SalaryPayment::amount)
                                             .text("account", &SalaryPayment::account)
                                             .text("note", &SalaryPayment::note);
    return d;
}

const Desc<WorkEmployee> &workEmployee()
{
    static const Desc<WorkEmployee> d = Desc<WorkEmployee>("WorkEmployee")
                                            .requiredId("id", &WorkEmployee::id)
                                            .textOpt("name", &WorkEmployee::name);
    return d;
}

// The user id is not a required one here. Check-in and check-out are read by the rule used for
// document numbers, while "day" is plain text; none of the three is parsed as a time.
const Desc<WorkSession> &workSession()
{
    static const Desc<WorkSession> d = Desc<WorkSession>("WorkSession")
                                           .idOr("userId", &WorkSession::userId)
                                           .text("day", &WorkSession::day)
                                           .written("checkIn", &WorkSession::checkIn)
                                           .written("checkOut", &WorkSession::checkOut)
                                           .isTrue("checkInConfirmed", &WorkSession::checkInConfirmed)
                                           .isTrue("checkOutConfirmed", &WorkSession::checkOutConfirmed);
    return d;
}

// Name, role, position and avatarUrl also occur in staffMember(), but there they are optional and
// here they are plain texts. Code that tests for a missing value in one record cannot be carried
// over to the other.
const Desc<UserProfile> &userProfile()
{
    static const Desc<UserProfile> d = Desc<UserProfile>("UserProfile")
                                           .text("name", &UserProfile::name)
                                           .text("phone", &UserProfile::phone)
                                           .text("position", &UserProfile::position)
                                           .text("avatarUrl", &UserProfile::avatarUrl)
                                           .text("email", &UserProfile::email)
                                           .text("role", &UserProfile::role);
    return d;
}

// lowStockNotify is the one flag with a fallback of true, so leaving it out means that notices are
// on. The work place's coordinates and radius are optional because 0 is a valid latitude and
// longitude and could not stand for "not set".
const Desc<OrgSettings> &orgSettings()
{
    static const Desc<OrgSettings> d = Desc<OrgSettings>("OrgSettings")
                                           .flag("lowStockNotify", &OrgSettings::lowStockNotify, true)
                                           .flag("lowStockEmail", &OrgSettings::lowStockEmail)
                                           .isTrue("geoAttendance", &OrgSettings::geoAttendance)
                                           .looseNumberOpt("workLat", &OrgSettings::workLat)
                                           .looseNumberOpt("workLng", &OrgSettings::workLng)
                                           .looseNumberOpt("workRadiusM", &OrgSettings::workRadiusM);
    return d;
}

// Platform is a plain text while the name and the time last seen may be none.
const Desc<SignedInDevice> &signedInDevice()
{
    static const Desc<SignedInDevice> d = Desc<SignedInDevice>("SignedInDevice")
                                              .requiredId("id", &SignedInDevice::id)
                                              .textOpt("name", &SignedInDevice::name)
                                              .text("platform", &SignedInDevice::platform)
                                              .flag("current", &SignedInDevice::current)
                                              .textOpt("lastSeenAt", &SignedInDevice::lastSeenAt);
    return d;
}

// Stricter than the other records here: its lambdas refuse a value that is present but of the
// wrong kind, and accept one that is missing or null.
const Desc<TaskItem> &taskItem()
{
    static const Desc<TaskItem> d =
        Desc<TaskItem>("TaskItem")
            .requiredText("id", &TaskItem::id)
            .strictText("title", &TaskItem::title)
            .strictText("description", &TaskItem::description)
            // A missing status comes from the flag "done".
            .custom("status", &TaskItem::status,
                    [](const QJsonObject &o, Reading &r) {
                        const QJsonValue status = o.value(QStringLiteral("status"));
                        const QJsonValue done = o.value(QStringLiteral("done"));
                        // Refuses a status such as 5. No return follows, so the code below still
                        // has to produce a text for it.
                        if (!absent(status) && !status.isString())
                            r.refuse();
                        // A text status wins over "done" and is returned as it stands, even when
                        // empty. Because of this early return, a malformed "done" beside a text
                        // status is not refused.
                        if (status.isString())
                            return status.toString();
                        if (!absent(done) && !done.isBool())
                            r.refuse();
                        // Without a status, {"done": true} gives "DONE"; false, null or a missing
                        // flag gives "NEW", since toBool() is false for anything that is not a
                        // bool.
                        return done.toBool() ? QStringLiteral("DONE") : QStringLiteral("NEW");
                    })
            .strictText("priority", &TaskItem::priority, QStringLiteral("NORMAL"))
            .custom("dueDate", &TaskItem::dueDate,
                    [](const QJsonObject &o, Reading &r) {
                        const QJsonValue v = o.value(QStringLiteral("dueDate"));
                        // Checks the kind only. A string that holds no date is not refused at this
                        // point but goes on to isoTime().
                        if (!absent(v) && !v.isString())
                            r.refuse();
                        return isoTime(v);
                    })
            .strictText("counterpartyId", &TaskItem::counterpartyId)
            // A missing name comes from the nested counterparty's.
            .custom("counterpartyName", &TaskItem::counterpartyName, [](const QJsonObject &o, Reading &r) {
                const QJsonValue name = o.value(QStringLiteral("counterpartyName"));
                // The flat name is checked before the nested one, so a wrong kind here refuses the
                // task even if the nested name is good.
                if (!absent(name) && !name.isString())
                    r.refuse();
                // An empty string counts as present and stops the fallback to the nested
                // counterparty.
                if (name.isString())
                    return std::optional<QString>(name.toString());
                const QJsonValue nested = o.value(QStringLiteral("counterparty"));
                // A "counterparty" that is missing or not an object gives no name but does not
                // refuse the task; only a nested name of the wrong kind does.
                if (!nested.isObject())
                    return std::optional<QString>();
                const QJsonValue inner = nested.toObject().value(QStringLiteral("name"));
                if (!absent(inner) && !inner.isString())
                    r.refuse();
                return text(inner);
            });
    return d;
}

// "read" is an optional flag, so a notification that does not say whether it was read stays
// distinct from an unread one.
const Desc<Notification> &notification()
{
    static const Desc<Notification> d = Desc<Notification>("Notification")
                                            .text("type", &Notification::type)
                                            .text("label", &Notification::label)
                                            .text("href", &Notification::href)
                                            .flagOpt("read", &Notification::read);
    return d;
}

} // namespace ref
