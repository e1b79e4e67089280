#include "backoffice/pos_session_controller.h"

#include "backoffice/session_endpoints.h"
#include "core/app_context.h"
#include "core/secure_store.h"
#include "data/db/app_database.h"

#include <QPointer>

namespace {
// A shift that cannot be read counts as no shift.
QCoro::Task<std::optional<ShiftInfo>> shiftOrNone(AppContext &ctx, QString pointId)
{
    try {
        co_return co_await SessionEndpoints::of(ctx).activeShift(pointId);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}
} // namespace

PosSessionController::PosSessionController(AppContext &ctx)
    : m_ctx(ctx)
{
    // A change of account drops this controller; the next read restores
    // the point that the new account saved, if any.
    ctx.registerPerAccount<PosSessionController>();
    connect(&ctx.get<AppDatabase>(), &AppDatabase::pointsRemoved, this,
            [this](const QStringList &removed) { forgetGonePoint(removed); });
    restore();
}

QCoro::Task<> PosSessionController::forgetGonePoint(QStringList removed)
{
    if (!m_session.hasPoint() || !removed.contains(m_session.pointId()))
        co_return;
    try {
        co_await changePoint();
    } catch (const std::exception &) {
        // The store is not writable: the id stays saved, but the point is
        // gone from the database, so the next restore finds none.
    }
}

PosSessionController::~PosSessionController()
{
    // Waiters of a restore cut short resume once this object is gone.
    Latch::openLater(m_restored);
}

QCoro::Task<> PosSessionController::restore()
{
    QPointer<PosSessionController> self(this);
    const quint64 generation = m_generation;
    std::shared_ptr<Latch> done = m_restored;
    try {
        const std::optional<QString> id = co_await m_ctx.secureStore().readPointId();
        if (self && id) {
            const std::optional<RetailPoint> point = co_await m_ctx.get<AppDatabase>().pointById(*id);
            if (self && point) {
                const std::optional<ShiftInfo> shift = co_await shiftOrNone(m_ctx, point->id);
                if (self && generation == m_generation)
                    publish(PosSession{point, shift});
            }
        }
    } catch (const std::exception &) {
        // An unreadable store or database leaves the session empty.
    }
    if (self)
        done->open();
}

QCoro::Task<> PosSessionController::selectPoint(RetailPoint point)
{
    QPointer<PosSessionController> self(this);
    const quint64 generation = ++m_generation;
    co_await m_ctx.secureStore().savePointId(point.id);
    if (!self)
        co_return;
    const std::optional<ShiftInfo> shift = co_await shiftOrNone(m_ctx, point.id);
    if (!self || generation != m_generation)
        co_return;
    publish(PosSession{std::move(point), shift});
}

QCoro::Task<> PosSessionController::changePoint()
{
    QPointer<PosSessionController> self(this);
    ++m_generation;
    co_await m_ctx.secureStore().clearPointId();
    if (!self)
        co_return;
    publish(PosSession{});
}

void PosSessionController::clearShift()
{
    publish(m_session.copyWith(std::nullopt, std::nullopt, true));
}

QCoro::Task<PosSession> PosSessionController::settled()
{
    QPointer<PosSessionController> self(this);
    co_await Latch::wait(m_restored);
    if (!self)
        co_return PosSession{};
    co_return PosSession(self->m_session);
}

void PosSessionController::publish(PosSession next)
{
    if (next == m_session)
        return;
    m_session = std::move(next);
    Q_EMIT changed();
}
