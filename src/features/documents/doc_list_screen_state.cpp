/*
 * Lists the documents of one kind and opens a sheet for the chosen one. Reading starts once the
 * kind is set and started() has run, in either order. load() keeps the documents in m_docs;
 * openDetailTask() picks from them by row number and reloads if the sheet reports a change.
 */
#include "features/documents/doc_list_screen_state.h"

#include "backoffice/doc_endpoints.h"
#include "core/app_context.h"
#include "core/format.h"

namespace doclist {
QString dateTimeText(const QDateTime &time)
{
    return fmt::toTashkent(time).toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}
} // namespace doclist

DocRow DocRow::of(const ListedDoc &doc)
{
    DocRow r;
    r.number = doc.number;
    r.title = doc.partyText();
    QStringList parts{QStringLiteral("№") + doc.number};
    if (doc.itemCount)
        parts << QString::number(*doc.itemCount) + QStringLiteral(" ta");
    if (doc.date)
        parts << doclist::dateTimeText(*doc.date);
    r.subtitle = parts.join(QStringLiteral(" · "));
    r.totalText = fmt::money(doc.total) + QStringLiteral(" so'm");
    r.openable = doc.id.has_value();
    return r;
}

QUrl DocListScreenState::sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/DocSheet.qml"));
}

void DocListScreenState::setKind(const QString &kind)
{
    // Setting the same kind again does not cause another read.
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    // Given after the page was set up: its list is read now.
    if (m_started)
        load();
}

void DocListScreenState::started()
{
    m_started = true;
    load();
}

QCoro::Task<> DocListScreenState::load()
{
    // No kind yet: setKind() starts the read when it comes.
    if (m_kind.isEmpty())
        co_return;
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    setLoading(true);
    records::ListRead<ListedDoc> read = co_await DocEndpoints::of(ctx()).loadDocs(m_kind);
    if (!alive || !m_loads.accept(ticket))
        co_return;
    // A failed read leaves m_docs as it was.
    if (read)
        m_docs = *read;
    showRecords(read);
}

QCoro::Task<> DocListScreenState::openDetailTask(int row)
{
    // The row number comes from outside, so it is checked against the list before use; a document
    // without an id opens nothing.
    if (row < 0 || row >= m_docs.size() || !m_docs.at(row).id)
        co_return;
    const auto alive = this->alive();
    const QVariantMap args{{QStringLiteral("kind"), m_kind},
                           {QStringLiteral("doc"), QVariant::fromValue(m_docs.at(row))}};
    const QUrl sheet = sheetUrl();
    const bool changed = co_await open<bool>(sheet, args, Navigator::Sheet);
    if (alive && changed)
        load();
}
