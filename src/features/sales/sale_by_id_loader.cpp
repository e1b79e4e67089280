/*
 * Once started, reads the sale by its id, closes the spinner and passes the sale to a SaleActions
 * child of the owner, reusing that child or creating it. An empty id sends no request and ends in
 * the same message as a failed read.
 */
#include "features/sales/sale_by_id_loader.h"

#include "backoffice/sales_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "features/sales/sale_actions.h"

SaleByIdLoader::~SaleByIdLoader()
{
    m_alive.end();
}

void SaleByIdLoader::started()
{
    load();
}

void SaleByIdLoader::closeSpinner()
{
    Navigator &navigator = ctx().get<Navigator>();
    // Pops only while the spinner is on top; otherwise another page would close in its place.
    if (m_dialog && navigator.topItem() == m_dialog)
        navigator.pop();
}

QCoro::Task<> SaleByIdLoader::load()
{
    const auto alive = m_alive.watch();
    AppContext *app = &ctx();
    const QString saleId = m_saleId;
    std::optional<Sale> sale;
    if (!saleId.isEmpty())
        sale = co_await SalesEndpoints::of(*app).saleDetail(saleId);
    // Gone with the spinner: the window closed it, nobody waits any more.
    if (!alive)
        co_return;
    // Copied to locals before the spinner closes, because members must not be read after that.
    QPointer<QObject> owner = m_owner;
    const bool canEdit = m_canEdit;
    closeSpinner(); // this loader goes with it
    if (!owner)
        co_return;
    if (!sale) {
        app->get<Snackbar>().show(QStringLiteral("Tafsilotni yuklab bo'lmadi"));
        co_return;
    }
    auto *actions = owner->findChild<SaleActions *>(QString(), Qt::FindDirectChildrenOnly);
    if (!actions) {
        actions = new SaleActions(*app, owner);
        if (owner->metaObject()->indexOfMethod("saleChanged()") >= 0)
            connect(actions, SIGNAL(saleChanged()), owner, SLOT(saleChanged()));
    }
    actions->openSheet(*sale, canEdit);
}
