/*
 * Turns notifications into display rows and follows a row's link to its product. A load fetches
 * through the task endpoints and ends in either the base class's failure state or a fresh set of
 * rows. Opening takes the product id out of the link, looks it up in the local catalogue under the
 * point of the POS session, and hands the product to the detail view. Without an id or a point,
 * opening does nothing.
 */
#include "features/notifications/notifications_screen_state.h"

#include "backoffice/catalog_sync.h"
#include "backoffice/task_endpoints.h"
#include "catalogue/catalogue_routes.h"
#include "catalogue/local_catalogue.h"
#include "core/app_context.h"
#include "core/snackbar.h"
#include "features/notifications/notif_unread.h"

#include <QRegularExpression>

NotificationRow NotificationRow::of(const Notification &n)
{
    NotificationRow row;
    row.title = n.label;
    const QString &type = n.type;
    if (type == QLatin1String("db"))
        row.iconName = QStringLiteral("inventory_2");
    else if (type == QLatin1String("orders"))
        row.iconName = QStringLiteral("shopping_bag");
    else if (type == QLatin1String("shift"))
        row.iconName = QStringLiteral("point_of_sale");
    else if (type == QLatin1String("tasks"))
        row.iconName = QStringLiteral("task_alt");
    else
        row.iconName = QStringLiteral("notifications");
    row.unread = n.unread();
    row.href = n.href;
    row.productLink = row.href.contains(QLatin1String("/products/"));
    return row;
}

namespace notifications {

QUrl screen()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Notifications/NotificationsScreen.qml"));
}

QString productIdOf(const QString &href)
{
    // "/products/42?tab=1" gives "42"; "/products/" alone does not match, as the id needs at least
    // one character.
    static const QRegularExpression pattern(QStringLiteral("/products/([^/?]+)"));
    const QRegularExpressionMatch match = pattern.match(href);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace notifications

void NotificationsScreenState::reload()
{
    if (!loading())
        load();
}

void NotificationsScreenState::open(const QString &href)
{
    openHref(href);
}

QCoro::Task<> NotificationsScreenState::load()
{
    const auto alive = this->alive();
    setLoading(true);
    // Held in a local because the marking and the count refresh still run if the screen goes away
    // during a wait, when this object's members may no longer be used.
    AppContext &ctx = this->ctx();
    const std::optional<NotificationList> list = co_await TaskEndpoints::of(ctx).notifications();
    // Marked read only once the user has them on show.
    if (list)
        co_await TaskEndpoints::of(ctx).markNotificationsRead();
    // The shared count is read again now that all are marked; not awaited.
    ctx.get<NotifUnread>().load();
    if (!alive)
        co_return;
    if (!list) {
        readFailed();
        co_return;
    }
    showRows(list->items);
}

QCoro::Task<> NotificationsScreenState::openHref(QString href)
{
    const QString productId = notifications::productIdOf(href);
    if (productId.isEmpty())
        co_return;
    AppContext &ctx = this->ctx();
    const QString pointId = localcat::posSessionPointId(ctx);
    if (pointId.isEmpty())
        co_return;
    const auto alive = this->alive();
    std::optional<Product> product;
    bool failed = false;
    // The handler only notes the failure, so the alive check comes before this object is used to
    // report it.
    try {
        product = co_await CatalogSync::of(ctx).localProductById(pointId, productId);
    } catch (const std::exception &) {
        failed = true;
    }
    if (!alive)
        co_return;
    if (failed) {
        snack(QString::fromUtf8(localcat::kReadFailed));
        co_return;
    }
    if (!product) {
        snack(kNotFound);
        co_return;
    }
    // The optional is local to this call, so its product can be moved out instead of copied.
    Product row = std::move(*product);
    co_await showProductDetail(ctx, std::move(row));
}
