#include "features/settings/low_stock_state.h"

#include "backoffice/pos_repository.h"
#include "core/app_context.h"

#include <QJsonObject>

LowStockState::LowStockState(QObject *parent)
    : QObject(parent)
{
}

LowStockState::LowStockState(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(&ctx)
{
}

void LowStockState::classBegin()
{
    if (!m_ctx)
        m_ctx = AppContext::of(this);
}

QCoro::Task<> LowStockState::loadTask()
{
    QPointer<LowStockState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx)
        co_return;
    const std::optional<QJsonObject> org = co_await ctx->get<PosRepository>().staff().orgSettings();
    if (!self)
        co_return;
    const QJsonObject record = org.value_or(QJsonObject());
    // A value of another type counts as missing.
    const QJsonValue notify = record.value(QStringLiteral("lowStockNotify"));
    const QJsonValue email = record.value(QStringLiteral("lowStockEmail"));
    m_notify = notify.isBool() ? notify.toBool() : true;
    m_email = email.isBool() ? email.toBool() : false;
    m_loading = false;
    Q_EMIT changed();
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
    QPointer<AppContext> ctx = m_ctx;
    if (!ctx)
        co_return;
    const QJsonObject both{{QStringLiteral("lowStockNotify"), m_notify}, {QStringLiteral("lowStockEmail"), m_email}};
    (void)co_await ctx->get<PosRepository>().staff().updateOrgSettings(both);
}
