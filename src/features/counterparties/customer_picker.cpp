/*
 * Backs the customer picker: typed text leads to a server search whose rows can be stepped through
 * and chosen, and a dialog can create a new customer instead. setQuery() starts a pause, and when
 * it runs out the query held at that moment is searched; searchTask() then fills m_rows and
 * selects the first one. Both ways end in the chosen signal, which carries a Customer inside a
 * QVariant. As in other screen states, a coroutine tests alive after a wait before touching
 * members.
 */
#include "features/counterparties/customer_picker.h"

#include "backoffice/counterparty_endpoints.h"
#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/phone_input.h"
#include "core/snackbar.h"
#include "platform/image_picker.h"
#include "ui/media.h"
#include "ui/picker_sheet_state.h"

#include <QJSValue>
#include <algorithm>

namespace {
// Lets an optional field left blank go out as absent instead of as an empty string: "  " gives no
// value, " abc " gives "abc".
std::optional<QString> trimmedOrNone(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}
} // namespace

namespace customerpicker {

QUrl pickerUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Counterparties/CustomerPicker.qml"));
}

QUrl newCustomerUrl()
{
    return Routes::url(Routes::NewCustomerDialog);
}

std::optional<QString> phoneToSend(const QString &typed)
{
    // The leading :: is needed: without it the function would find itself and call itself without
    // end.
    return ::phoneToSend(typed);
}

} // namespace customerpicker

CustomerPickerState::CustomerPickerState(QObject *parent)
    : ScreenState(parent)
    , m_pause(kSearchMs, [this] { search(m_query); })
{
    // Nothing is being read yet at this point; searchTask() turns loading on when a search starts.
    setLoading(false);
}

CustomerPickerState::~CustomerPickerState()
{
    // Called in the destructor body, while the members still exist, so that waiting coroutines
    // find the object gone.
    endAlive();
}

void CustomerPickerState::setQuery(const QString &query)
{
    // Setting the same text again neither signals nor restarts the pause.
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    m_pause.call();
}

void CustomerPickerState::setSelected(int row)
{
    if (m_selected == row)
        return;
    m_selected = row;
    Q_EMIT selectedChanged();
}

QString CustomerPickerState::photoUrl() const
{
    return localFileUrl(m_photoPath);
}

void CustomerPickerState::setPhotoPath(const QString &path)
{
    if (m_photoPath == path)
        return;
    m_photoPath = path;
    Q_EMIT photoPathChanged();
}

// The query is taken by value because a coroutine keeps its own copy across the wait; a reference
// could outlive the caller's string.
QCoro::Task<> CustomerPickerState::searchTask(QString query)
{
    const auto ticket = m_search.begin();
    const auto alive = this->alive();
    setLoading(true);
    // Sent as typed: the server decides what blanks mean.
    const records::ListRead<Customer> found =
        co_await CounterpartyEndpoints::of(this->ctx()).searchCustomers(query);
    if (!alive || !m_search.accept(ticket))
        co_return; // gone, or a newer search was started
    // Rows of an earlier query would pass for this one's: a failed search shows none.
    m_rows.replace(found.value_or(QList<Customer>()));
    // Each answer selects its first row afresh, so the list follows it too.
    m_selected = m_rows.count() == 0 ? -1 : 0;
    // Sent directly, not through setSelected(), which would stay silent when the index is 0 before
    // and after although the row behind it has changed.
    Q_EMIT selectedChanged();
    // An empty answer is a successful read that found nobody; only a missing one is shown as an
    // error.
    if (found) {
        readDone(found->isEmpty());
    } else {
        setError(kLoadFailedText);
        setLoading(false);
    }
}

void CustomerPickerState::moveSel(int delta)
{
    const int count = m_rows.count();
    if (count == 0)
        return;
    // With nothing selected, any step goes to the first row. Otherwise the move stops at the ends:
    // with 5 rows and row 3 selected, a step of 5 gives 8, held to 4.
    setSelected(m_selected < 0 ? 0 : std::clamp(m_selected + delta, 0, count - 1));
}

// The result tells the caller whether a row was chosen; on false no signal has gone out.
bool CustomerPickerState::enter()
{
    // Rows still on screen answer an older query while a newer one runs.
    if (m_search.pending() || m_pause.isPending() || m_selected < 0 || m_selected >= m_rows.count())
        return false;
    choose(m_selected);
    return true;
}

void CustomerPickerState::choose(int row)
{
    if (row >= 0 && row < m_rows.count())
        Q_EMIT chosen(QVariant::fromValue(m_rows.at(row)));
}

qreal CustomerPickerState::scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const
{
    return scrollToShowRow(m_selected, kRowHeight, contentY, viewHeight, contentHeight);
}

QCoro::Task<> CustomerPickerState::pickPhotoTask()
{
    const auto alive = this->alive();
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx().get<ImagePicker>().pick(ImagePicker::Gallery, kPhotoQuality, kPhotoMaxWidth);
    // A cancelled or unreadable pick keeps the photo chosen before.
    if (!alive || !picked || picked->unreadable())
        co_return;
    setPhotoPath(picked->path);
}

QCoro::Task<> CustomerPickerState::createNewTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    // The path is held by this object, so a photo from an earlier form must be dropped before a
    // new one opens.
    setPhotoPath(QString());
    // The searched text is offered as the first name, and the dialog gets this object as picker;
    // the photo is later read from m_photoPath, not from the dialog's answer.
    QVariantMap start{{QStringLiteral("firstName"), m_query.trimmed()},
                      {QStringLiteral("picker"), QVariant::fromValue(static_cast<QObject *>(this))}};
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::NewCustomerDialog, start, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return; // "Bekor", Escape or a tap outside
    const QVariantMap &typed = *answer;
    const auto field = [&typed](const char *key) { return typed.value(QLatin1String(key)).toString(); };
    const QString first = field("firstName").trimmed();
    if (first.isEmpty())
        co_return;

    std::optional<QString> imageUrl;
    const QString photo = m_photoPath;
    if (!photo.isEmpty()) {
        // A failed upload is not reported: the customer is made without a photo.
        imageUrl = co_await StaffEndpoints::of(*ctx).uploadAvatar(photo);
        if (!alive || !ctx)
            co_return;
    }

    NewCustomer c;
    c.lastName = trimmedOrNone(field("lastName"));
    // Needs lastName to be set already. Without one the name is the first name alone, with no
    // trailing blank.
    c.name = c.lastName ? first + u' ' + *c.lastName : first;
    c.phone = customerpicker::phoneToSend(field("phone"));
    c.email = trimmedOrNone(field("email"));
    c.firstName = first;
    c.imageUrl = imageUrl;
    c.telegramUsername = trimmedOrNone(field("telegramUsername"));
    c.photoFile = photo;
    // The same form sent again after a lost answer makes one customer.
    const ActionKey key = m_createKey.keyFor(c);
    const WriteResult result = co_await CounterpartyEndpoints::of(*ctx).createCustomer(c, key);
    if (!alive || !ctx)
        co_return;
    // Settled before the result is looked at, so the key is dealt with on success and failure
    // alike.
    m_createKey.settle(result);
    const QVariant created = result.values.value(QStringLiteral("customer"));
    // Success is judged by a Customer being present in the result, because that is what chosen has
    // to carry. A missing value has another type and falls through to the error text.
    if (created.metaType() == QMetaType::fromType<Customer>()) {
        Q_EMIT chosen(created);
        co_return;
    }
    snack(result.error.value_or(QStringLiteral("Xato")));
}
