/*
 * Packs label items into variant maps and pushes the label page with them; the QML entry points
 * convert their arguments to items first and then take the same path.
 */
#include "features/labels/label_printing.h"

#include "core/app_context.h"
#include "core/navigator.h"

namespace {
const QUrl kPage(QStringLiteral("qrc:/qt/qml/Dorvexa/Labels/LabelPrintScreen.qml"));
}

QCoro::Task<> openLabelPrinting(AppContext &ctx, QList<LabelSourceItem> rows)
{
    QVariantList source;
    for (const auto &row : rows)
        source << row.toMap();
    auto &navigator = ctx.get<Navigator>();
    const QVariantMap properties{{QStringLiteral("rows"), source}};
    co_await navigator.push(kPage, properties);
}

void LabelPrinting::open(const QVariantList &rows)
{
    if (auto *ctx = AppContext::instance()) {
        QList<LabelSourceItem> items;
        for (const QVariant &v : rows)
            items << LabelSourceItem::fromVariant(v);
        // Not awaited, so QML gets control back while the page is still being pushed.
        openLabelPrinting(*ctx, items);
    }
}

void LabelPrinting::openForProduct(const QString &name, const QString &productId)
{
    // Trimming only decides whether the name is blank; otherwise it is passed unchanged.
    const QString shown = name.trimmed().isEmpty() ? QStringLiteral("—") : name;
    open({LabelSourceItem{shown, productId, 1}.toMap()});
}
