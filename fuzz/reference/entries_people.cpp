/*
 * Checks how the app reads profile, staff, salary, work time, device, task, notification, import
 * and shift replies against a reference reading of the same bytes. Single records and plain lists
 * under "data" go to `oneOf`, `listOf` and `listRead`. Replies that carry several top-level values
 * are put together with `payloadRecords` and `payloadNumber`, and count as read only when each
 * part is. The import result and the open shift also have failures of their own to tell apart, so
 * their expected outcome is worked out case by case.
 */
#include "backoffice/session_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "backoffice/strict_json.h"
#include "backoffice/task_endpoints.h"
#include "backoffice/transfer_endpoints.h"
#include "reference/entries.h"
#include "reference/records.h"

#include <QJsonDocument>
#include <cmath>

namespace ref {

namespace {
void profile(const Input &in, Check &c)
{
    oneOf(in, userProfile(), records::readOneOf<UserProfile>(in.reply), c);
}

// No url is expected both from a reply that is no 200 object and from a "url" that is no text.
void uploadedUrl(const Input &in, Check &c)
{
    c.same("uploaded url", replies::uploadedUrl(in.reply),
           objectAnswer(in) ? text(in.top("url")) : std::nullopt);
}

void userList(const Input &in, Check &c)
{
    listOf(in, staffUser(), records::readListOf<StaffUser>(in.reply), c);
}

void staff(const Input &in, Check &c)
{
    listRead(in, staffMember(), records::readListRead<StaffMember>(in.reply), c);
}

void salaryList(const Input &in, Check &c)
{
    listRead(in, salaryEntry(), records::readListRead<SalaryEntry>(in.reply), c);
}

void salaryBalances(const Input &in, Check &c)
{
    listRead(in, salaryBalance(), records::readListRead<SalaryBalance>(in.reply), c);
}

// Every element of a top-level list read with `d`, or none.
template <typename T>
std::optional<QList<QJsonObject>> payloadRecords(const Input &in, const char *key, const Desc<T> &d)
{
    // An absent list comes back empty and has nothing to refuse, so it counts as read; callers
    // check `objectAnswer()` first, as the status is not looked at here.
    std::optional<QList<QJsonObject>> list = payloadObjects(in, key);
    if (list)
        for (const QJsonObject &o : *list)
            if (d.refuses(o))
                return std::nullopt;
    return list;
}

void salaryHistory(const Input &in, Check &c)
{
    const std::optional<SalaryHistory> app = replies::salaryHistory(in.reply);
    const std::optional<QList<QJsonObject>> payments =
        objectAnswer(in) ? payloadRecords(in, "data", salaryPayment()) : std::nullopt;
    // Read whatever the status, which does no harm: it counts only together with `payments`, and
    // those need a 200 object.
    const std::optional<double> total = payloadNumber(in, "total");
    c.same("salary history read", app.has_value(), payments && total);
    if (app) {
        sameList(*payments, app->payments, salaryPayment(), c, "salary history");
        c.same("salary history total", app->total, *total);
    }
}

void workMonth(const Input &in, Check &c)
{
    const std::optional<WorkMonth> app = replies::workMonth(in.reply);
    const std::optional<QList<QJsonObject>> sessions =
        objectAnswer(in) ? payloadRecords(in, "data", workSession()) : std::nullopt;
    const std::optional<QList<QJsonObject>> employees =
        objectAnswer(in) ? payloadRecords(in, "employees", workEmployee()) : std::nullopt;
    // Both lists must be readable: a single bad employee refuses the month even when every session
    // is good. A missing "employees" is only an empty list.
    c.same("work month read", app.has_value(), sessions && employees);
    if (app) {
        sameList(*sessions, app->sessions, workSession(), c, "work sessions");
        sameList(*employees, app->employees, workEmployee(), c, "employees");
    }
}

void telegramLinked(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    // Comparing with `true` makes a missing flag count as not linked, and "data" that is no object
    // reads as an empty one with no flag in it.
    const bool want = data && flag(data->toObject().value(QStringLiteral("linked"))) == true;
    c.same("telegram linked", replies::telegramLinked(in.reply), want);
}

void telegramLink(const Input &in, Check &c)
{
    const std::optional<QJsonValue> data = in.data200();
    const std::optional<QString> want =
        data && data->isObject() ? text(data->toObject().value(QStringLiteral("link"))) : std::nullopt;
    c.same("telegram link", replies::telegramLink(in.reply), want);
}

void settings(const Input &in, Check &c)
{
    oneOf(in, orgSettings(), records::readOneOf<OrgSettings>(in.reply), c);
}

// Whatever the status.
void devices(const Input &in, Check &c)
{
    listRead(in, signedInDevice(), records::readListRead<SignedInDevice>(in.reply, false), c, false);
}

void tasks(const Input &in, Check &c)
{
    listOf(in, taskItem(), records::readListOf<TaskItem>(in.reply), c);
}

// Uses the same `taskItem()` description as `tasks`, but holds the app's other list reader,
// `readListRead`, to it.
void taskRead(const Input &in, Check &c)
{
    listRead(in, taskItem(), records::readListRead<TaskItem>(in.reply), c);
}

// The top-level "items" and "unread" (within two billion).
void notifications(const Input &in, Check &c)
{
    const std::optional<NotificationList> app = replies::notifications(in.reply);
    const std::optional<QList<QJsonObject>> items =
        objectAnswer(in) ? payloadRecords(in, "items", notification()) : std::nullopt;
    std::optional<double> unread = payloadNumber(in, "unread");
    // Keeps the number within a 32-bit `int`, whose largest value is 2147483647, so that the
    // conversion below is defined. A count of 2500000000 refuses the whole reply, items included;
    // an absent one is 0 and passes.
    if (unread && std::abs(*unread) > 2.0e9)
        unread.reset();
    c.same("notifications read", app.has_value(), items && unread);
    if (app) {
        sameList(*items, app->items, notification(), c, "notifications");
        // The conversion drops a fraction, so an "unread" of 3.7 is expected as 3.
        c.same("notifications unread", app->unread, int(*unread));
    }
}

// A 200 object: its counts and errors; anything else: its "error" text.
void importResult(const Input &in, Check &c)
{
    // Handed to the app as its text for a transport failure, so that finding it in `error` shows
    // that this path was taken.
    const QString network = QStringLiteral("network");
    const ImportResult app = replies::importResult(in.reply, network);
    // Comes before any look at the body, since a transport failure has to give the caller's text
    // and not an "error" from the reply.
    if (in.failed) {
        c.same("import error", app.error, std::optional<QString>(network));
        return;
    }
    if (!objectAnswer(in)) {
        c.same("import error", app.error,
               std::optional<QString>(text(in.top("error")).value_or(QStringLiteral("Import xatosi"))));
        return;
    }
    // A 200 object is a success even when it lists errors for single rows: those go to `errors`,
    // and `error` must stay none.
    c.same("import error", app.error, std::optional<QString>());
    // A count that is missing or cannot be read is 0 and does not refuse the result.
    c.same("import created", app.created, looseInteger(in.top("created")).value_or(0));
    c.same("import skipped", app.skipped, looseInteger(in.top("skipped")).value_or(0));
    // Each error as a line of text: a text as it is, a number in digits, a
    // flag or null in words, an object or a list as compact JSON.
    const auto line = [](const QJsonValue &e) {
        if (e.isBool())
            return e.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        if (e.isNull())
            return QStringLiteral("null");
        if (e.isObject())
            return QString::fromUtf8(QJsonDocument(e.toObject()).toJson(QJsonDocument::Compact));
        if (e.isArray())
            return QString::fromUtf8(QJsonDocument(e.toArray()).toJson(QJsonDocument::Compact));
        return written(e).value_or(QString());
    };
    QStringList errors;
    // `toArray()` gives an empty list for any other kind, so "errors" sent as a text gives no
    // lines. The list ["a", true, {"b": 1}] gives the lines a, true and {"b":1}, in that order.
    for (const QJsonValue &e : in.top("errors").toArray())
        errors << line(e);
    c.same("import errors", app.errors, errors);
}

// The open shift: none without "data"; a transport failure and a "data"
// that is no shift reach the caller.
void activeShift(const Input &in, Check &c)
{
    // The app reports two of these outcomes by throwing, so both sides are brought down to one
    // value that can be compared.
    enum Outcome { Shift, NoShift, Unanswered, Unreadable };
    Outcome got = NoShift;
    std::optional<ShiftInfo> app;
    try {
        app = replies::activeShift(in.reply);
        got = app ? Shift : NoShift;
    } catch (const ApiError &) {
        // Caught here because throwing is the right answer to some inputs; left alone, the
        // exception would leave the entry before the comparison.
        got = Unanswered;
    } catch (const UnreadableRecord &) {
        got = Unreadable;
    }
    const std::optional<QJsonValue> data = in.data200();
    // Missing "data" is a proper answer, meaning no open shift, while "data" that is there but
    // cannot be read as a shift is an error. `refuses()` is asked only once "data" is known to be
    // an object.
    Outcome want = !data                                                        ? NoShift
                   : data->isObject() && !shiftInfo().refuses(data->toObject()) ? Shift
                                                                                : Unreadable;
    // Set last so that it overrides the above: without a body there is no "data", and a failed
    // transport would otherwise pass for having no open shift.
    if (in.failed)
        want = Unanswered;
    c.same("open shift outcome", qint64(got), qint64(want));
    if (app)
        shiftInfo().compare(data->toObject(), *app, c, "ShiftInfo");
}
} // namespace

// The order matters here too: a new entry in the middle would change the selector bytes of those
// after it.
QList<Entry> peopleEntries()
{
    return {{"profile", profile},
            {"uploaded url", uploadedUrl},
            {"user list", userList},
            {"staff", staff},
            {"salary list", salaryList},
            {"salary balances", salaryBalances},
            {"salary history", salaryHistory},
            {"work month", workMonth},
            {"telegram linked", telegramLinked},
            {"telegram link", telegramLink},
            {"organisation settings", settings},
            {"devices", devices},
            {"tasks", tasks},
            {"task read", taskRead},
            {"notifications", notifications},
            {"import result", importResult},
            {"open shift", activeShift}};
}

} // namespace ref
