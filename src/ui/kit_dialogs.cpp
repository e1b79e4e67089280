/*
 * Opens dialogs, pickers and sheets as routes on the navigator and turns their untyped answers
 * into typed optionals. A call packs its arguments into a property map, awaits the push, then
 * checks the answer before converting it, so a closed dialog or an answer of the wrong shape gives
 * none. Days cross to QML as local midnights and come back through dayOf. Nothing is kept between
 * calls except the reference to the context, which must outlive any call still waiting.
 */
#include "ui/kit_dialogs.h"

#include "core/app_context.h"
#include "core/navigator.h"

#include <cmath>

namespace {
QUrl kitFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Ui/") + QLatin1String(name));
}

// A JS Date reaches C++ as a QDateTime in local time.
QDate dayOf(const QVariant &value)
{
    // A missing or undated value gives an invalid day here, which the callers check for.
    return value.toDateTime().toLocalTime().date();
}

// The calendar's selectable days and its heading.
QVariantMap calendarProperties(QDate first, QDate last, const QString &helpText)
{
    QVariantMap properties{{QStringLiteral("firstDate"), first.startOfDay()},
                           {QStringLiteral("lastDate"), last.startOfDay()}};
    // With no heading given the key is left out, rather than sent as an empty title.
    if (!helpText.isEmpty())
        properties.insert(QStringLiteral("title"), helpText);
    return properties;
}

} // namespace

KitDialogs::KitDialogs(AppContext &ctx)
    : m_ctx(ctx)
{
}

QUrl KitDialogs::inputDialogUrl()
{
    return kitFile("InputDialog.qml");
}

QUrl KitDialogs::choiceDialogUrl()
{
    return kitFile("ChoiceDialog.qml");
}

QUrl KitDialogs::timePickerUrl()
{
    return kitFile("TimePicker.qml");
}

QUrl KitDialogs::dateRangePickerUrl()
{
    return kitFile("DateRangePickerDialog.qml");
}

QUrl KitDialogs::datePickerUrl()
{
    return kitFile("DatePickerDialog.qml");
}

// Shared by askText and askNumber, which differ in `kind` and in how they check what comes back.
// The arguments are taken by value because a coroutine holding references could outlive the
// caller's objects while it waits.
QCoro::Task<QVariant> KitDialogs::ask(Input input, QString kind)
{
    QVariantMap properties{{QStringLiteral("title"), input.title},
                           {QStringLiteral("label"), input.label},
                           {QStringLiteral("text"), input.text},
                           {QStringLiteral("helperText"), input.helperText},
                           {QStringLiteral("confirmText"), input.confirmText},
                           {QStringLiteral("cancelText"), input.cancelText},
                           {QStringLiteral("kind"), kind}};
    const QUrl url = inputDialogUrl();
    QVariant answer = co_await m_ctx.get<Navigator>().push(url, properties, Navigator::Dialog);
    co_return answer;
}

QCoro::Task<std::optional<QString>> KitDialogs::askText(Input input)
{
    const QVariant answer = co_await ask(std::move(input), QStringLiteral("text"));
    // The type is checked because toString() on the invalid answer of a closed dialog would give
    // an empty string, which looks like an answer.
    if (answer.typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return answer.toString();
}

QCoro::Task<std::optional<double>> KitDialogs::askNumber(Input input)
{
    const QVariant answer = co_await ask(std::move(input), QStringLiteral("number"));
    bool ok = false;
    const double number = answer.toDouble(&ok);
    // Text is refused even where it would parse: the string "12" gives none, the number 12.5 gives
    // 12.5. NaN and infinity are refused too.
    if (!answer.isValid() || answer.typeId() == QMetaType::QString || !ok || !std::isfinite(number))
        co_return std::nullopt;
    co_return number;
}

QCoro::Task<std::optional<int>> KitDialogs::choose(QString title, QStringList options, int current)
{
    const qsizetype count = options.size();
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("options"), options},
                                 {QStringLiteral("current"), current}};
    const QUrl url = choiceDialogUrl();
    const QVariant answer = co_await m_ctx.get<Navigator>().push(url, properties, Navigator::Dialog);
    bool ok = false;
    const int index = answer.toInt(&ok);
    // With three options 0, 1 and 2 pass, while -1 and 3 give none, so a caller can index its own
    // list with the result.
    if (!answer.isValid() || !ok || index < 0 || index >= count)
        co_return std::nullopt;
    co_return index;
}

QCoro::Task<std::optional<QTime>> KitDialogs::pickTime(QTime initial, QString helpText)
{
    // An invalid time starts the picker at 00:00; hour() and minute() would return -1 for it.
    QVariantMap properties{{QStringLiteral("hour"), initial.isValid() ? initial.hour() : 0},
                           {QStringLiteral("minute"), initial.isValid() ? initial.minute() : 0}};
    if (!helpText.isEmpty())
        properties.insert(QStringLiteral("helpText"), helpText);
    const QUrl url = timePickerUrl();
    const QVariant answer = co_await m_ctx.get<Navigator>().push(url, properties, Navigator::Dialog);
    // The answer is text such as "09:05". A closed picker's answer reads as an empty string, which
    // does not parse and so gives none.
    const QTime time = QTime::fromString(answer.toString(), QStringLiteral("HH:mm"));
    if (!time.isValid())
        co_return std::nullopt;
    co_return time;
}

QCoro::Task<std::optional<std::pair<QDate, QDate>>>
KitDialogs::pickDateRange(QDate first, QDate last, QDate start, QDate end, QString helpText)
{
    QVariantMap properties = calendarProperties(first, last, helpText);
    // Each end is sent only when valid, so a range can open with one end chosen or with neither.
    if (start.isValid())
        properties.insert(QStringLiteral("startDay"), start.startOfDay());
    if (end.isValid())
        properties.insert(QStringLiteral("endDay"), end.startOfDay());
    const QUrl url = dateRangePickerUrl();
    const QVariant answer = co_await m_ctx.get<Navigator>().push(url, properties, Navigator::Dialog);
    // An answer that is no map becomes an empty one; both days are then invalid and the check
    // below gives none.
    const QVariantMap picked = answer.toMap();
    const QDate from = dayOf(picked.value(QStringLiteral("start")));
    const QDate to = dayOf(picked.value(QStringLiteral("end")));
    // Equal days pass, as a range of one day.
    if (!from.isValid() || !to.isValid() || to < from)
        co_return std::nullopt;
    co_return std::pair{from, to};
}

QCoro::Task<std::optional<QDate>> KitDialogs::pickDate(QDate initial, QDate first, QDate last,
                                                       QString helpText)
{
    QVariantMap properties = calendarProperties(first, last, helpText);
    if (initial.isValid())
        properties.insert(QStringLiteral("day"), initial.startOfDay());
    const QUrl url = datePickerUrl();
    const QVariant answer = co_await m_ctx.get<Navigator>().push(url, properties, Navigator::Dialog);
    // Checked before converting, since toDateTime() would also parse a string.
    if (answer.typeId() != QMetaType::QDateTime)
        co_return std::nullopt;
    const QDate day = dayOf(answer);
    // Both bounds are included: `first` and `last` themselves can be picked.
    if (!day.isValid() || day < first || day > last)
        co_return std::nullopt;
    co_return day;
}

QCoro::Task<std::optional<QDateTime>> KitDialogs::pickDateTime(QDateTime initial, QDate first, QDate last,
                                                               QString helpText)
{
    // An invalid `initial` works here: its date is invalid, so no day is sent as chosen, and its
    // time is invalid, so the time picker starts at 00:00.
    const std::optional<QDate> day = co_await pickDate(initial.date(), first, last, helpText);
    if (!day)
        co_return std::nullopt;
    const std::optional<QTime> time = co_await pickTime(initial.time(), helpText);
    if (!time)
        co_return std::nullopt;
    // Joined as local time, matching how dayOf reads days.
    co_return QDateTime(*day, *time);
}

QCoro::Task<QVariant> KitDialogs::openSheet(QUrl qmlFile, QVariantMap properties)
{
    // The answer is passed on unchecked, so its type is for the caller to judge.
    QVariant answer = co_await m_ctx.get<Navigator>().push(qmlFile, properties, Navigator::Sheet);
    co_return answer;
}
