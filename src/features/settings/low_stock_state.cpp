#include "features/settings/low_stock_state.h"

#include "backoffice/pos_repository.h"
#include "core/app_context.h"

#include <QJsonObject>

QCoro::Task<> LowStockState::loadTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    const std::optional<QJsonObject> org = co_await ctx.get<PosRepository>().staff().orgSettings();
    if (!alive)
        co_return;
    const QJsonObject record = org.value_or(QJsonObject());
    // A value of another type counts as missing.
    const QJsonValue notify = record.value(QStringLiteral("lowStockNotify"));
    const QJsonValue email = record.value(QStringLiteral("lowStockEmail"));
    m_notify = notify.isBool() ? notify.toBool() : true;
    m_email = email.isBool() ? email.toBool() : false;
    Q_EMIT changed();
    setLoading(false);
}

QCoro::Task<> LowStockState::setNotifyTask(bool on)
{
    m_notify = on;
    Q_EMIT changed();
    return save();
}

QCoro::Task<> LowStockState::setEmailTask(bool on)
{
    m_email = on;
    Q_EMIT changed();
    return save();
}

QCoro::Task<> LowStockState::save()
{
    AppContext &ctx = this->ctx();
    const QJsonObject both{{QStringLiteral("lowStockNotify"), m_notify},
                           {QStringLiteral("lowStockEmail"), m_email}};
    (void)co_await ctx.get<PosRepository>().staff().updateOrgSettings(both);
}
