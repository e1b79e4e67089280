#include "features/settings/low_stock_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"

QCoro::Task<> LowStockState::loadTask()
{
    const auto alive = this->alive();
    AppContext &ctx = this->ctx();
    setLoading(true);
    const std::optional<OrgSettings> org = co_await StaffEndpoints::of(ctx).orgSettings();
    if (!alive)
        co_return;
    // Every toggle saves both values: switches showing defaults in place of
    // values that did not come would write them over the real ones.
    if (!org) {
        readFailed();
        co_return;
    }
    m_notify = org->lowStockNotify;
    m_email = org->lowStockEmail;
    Q_EMIT changed();
    readDone(false);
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
    OrgSettingsChange both;
    both.lowStockNotify = m_notify;
    both.lowStockEmail = m_email;
    (void)co_await StaffEndpoints::of(ctx).updateOrgSettings(both);
}
