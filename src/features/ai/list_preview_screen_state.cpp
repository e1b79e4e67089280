/*
 * Holds the recognised rows while the user corrects them, then creates a product for each ticked
 * row that has a name. Rows come in through the constructor or setSource(), and the setters change
 * them one field at a time through edit(). saveTask() works on a snapshot and sends the products
 * one by one, going on after a failure. It then either emits finished() with the count or leaves
 * the unsaved rows on the page with the first error.
 */
#include "features/ai/list_preview_screen_state.h"

#include "backoffice/product_endpoints.h"
#include "core/app_context.h"
#include "core/snackbar.h"
#include "core/typed_number.h"

ListPreviewScreenState::ListPreviewScreenState(QObject *parent)
    : ScreenState(parent)
{
}

ListPreviewScreenState::ListPreviewScreenState(AppContext &ctx, QList<AiRow> rows)
    : ScreenState(ctx)
    , m_found(int(rows.size()))
{
    m_rows.replace(std::move(rows));
}

QVariantList ListPreviewScreenState::source() const
{
    QVariantList out;
    for (const AiRow &row : m_rows.items())
        out << row.toMap();
    return out;
}

void ListPreviewScreenState::setSource(const QVariantList &source)
{
    QList<AiRow> rows;
    for (const QVariant &v : source)
        rows << AiRow::fromVariant(v);
    // Counted before the move empties the list. Saving does not touch m_found, so the title keeps
    // telling how many rows were found after some have left the page.
    m_found = int(rows.size());
    m_rows.replace(std::move(rows));
    Q_EMIT sourceChanged();
}

QString ListPreviewScreenState::title() const
{
    return QStringLiteral("Topildi: %1 ta").arg(m_found);
}

template <typename F> void ListPreviewScreenState::edit(int row, F change)
{
    // A row number outside the list is ignored, so a late call from an input whose row has gone
    // changes nothing.
    if (row < 0 || row >= m_rows.count())
        return;
    QList<AiRow> rows = m_rows.items();
    change(rows[row]);
    m_rows.replace(std::move(rows));
}

void ListPreviewScreenState::setSelected(int row, bool selected)
{
    edit(row, [selected](AiRow &r) { r.selected = selected; });
}

void ListPreviewScreenState::setName(int row, const QString &text)
{
    edit(row, [&text](AiRow &r) { r.name = text; });
}

void ListPreviewScreenState::setPriceText(int row, const QString &text)
{
    edit(row, [&text](AiRow &r) { r.priceText = text; });
}

void ListPreviewScreenState::setQuantityText(int row, const QString &text)
{
    edit(row, [&text](AiRow &r) { r.quantityText = text; });
}

QCoro::Task<> ListPreviewScreenState::saveTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    if (!ctx || m_saving)
        co_return;
    // The rows as they are now; edits while saving cannot reach them.
    const QList<AiRow> rows = m_rows.items();
    QList<int> chosen;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).selected && !rows.at(i).name.trimmed().isEmpty())
            chosen << i;
    }
    if (chosen.isEmpty()) {
        ctx->get<Snackbar>().show(QStringLiteral("Kamida bitta qator tanlang"), 4000);
        co_return;
    }
    // No wait stands between the m_saving test and this line, so two quick calls cannot both start
    // a run.
    m_saving = true;
    Q_EMIT changed();
    int created = 0;
    QList<int> done;
    std::optional<QString> firstError;
    for (const int i : chosen) {
        // Only a lost context stops the run. If just the page closes, the remaining chosen
        // products are still created.
        if (!ctx)
            co_return;
        NewProduct product;
        product.name = rows.at(i).name.trimmed();
        // A price or quantity that cannot be read as a number is sent as 0; it does not hold the
        // product back.
        product.salePrice = parseTypedNumber(rows.at(i).priceText).value_or(0);
        product.initialQuantity = parseTypedNumber(rows.at(i).quantityText).value_or(0);
        const WriteResult result = co_await ProductEndpoints::of(*ctx).createProduct(product);
        // An ok reply without an id counts as a failure, so its row stays on the page.
        if (result.ok && !result.text(QStringLiteral("id")).isEmpty()) {
            ++created;
            done << i;
        } else if (!firstError) {
            firstError = result.errorText().isEmpty() ? QStringLiteral("Saqlanmadi") : result.errorText();
        }
    }
    if (!alive || !ctx)
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (done.size() == chosen.size()) {
        Q_EMIT finished(created);
        co_return;
    }
    // What was made goes from the page, so another try cannot make it twice;
    // what failed stays as typed, ticked.
    QList<AiRow> left;
    const QList<AiRow> now = m_rows.items();
    // Indexes from the snapshot still fit, because edit() keeps the number and order of rows, and
    // edits typed meanwhile are kept. Say rows 0, 2 and 3 of five were chosen and 2 failed: done
    // is 0 and 3, rows 1, 2 and 4 remain, and failed is 1.
    for (int i = 0; i < now.size(); ++i) {
        if (!done.contains(i))
            left << now.at(i);
    }
    // Rebuilt, not shifted: the inputs of a delegate keep the text they were
    // given, so each row must get a delegate of its own again.
    m_rows.clear();
    m_rows.replace(std::move(left));
    const int failed = int(chosen.size() - done.size());
    ctx->get<Snackbar>().show(QStringLiteral("%1 ta mahsulot yaratildi, %2 tasi yaratilmadi: %3")
                                  .arg(created)
                                  .arg(failed)
                                  .arg(firstError.value_or(QString())));
}
