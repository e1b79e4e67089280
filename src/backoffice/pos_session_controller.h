#pragma once

#include "backoffice/latch.h"
#include "backoffice/pos_session.h"

#include <QCoroTask>
#include <QObject>
#include <memory>

class AppContext;

// Owns the published PosSession: restores the point saved on this device,
// selects a point, forgets it, and forgets the shift once it is closed.
//
// The restore starts at construction and runs in the background, so a first
// reader always sees the empty session. A selection or change made while the
// restore runs supersedes it; code that picks a point only when none is
// selected awaits settled() first, so it does not override the saved one.
// A point fetch that no longer lists the selected point clears the
// selection, as if none had been saved.
class PosSessionController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PosSession session READ session NOTIFY changed)
public:
    explicit PosSessionController(AppContext &ctx);
    ~PosSessionController() override;

    PosSession session() const { return m_session; }

    // Saves the point's id and publishes it with its open shift (none when
    // the shift cannot be read). A failure to save the id is thrown
    // (SecureStoreError) and nothing is published.
    QCoro::Task<> selectPoint(RetailPoint point);
    // Removes the saved id, then publishes the empty session; a store
    // failure is thrown and nothing is published.
    QCoro::Task<> changePoint();
    // Keeps the point, drops the shift. Nothing is stored or sent.
    void clearShift();

    // The session once the restore begun at construction is over.
    QCoro::Task<PosSession> settled();
    bool restoring() const { return !m_restored->isOpen(); }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> restore();
    QCoro::Task<> forgetGonePoint(QStringList removed);
    void publish(PosSession next);

    AppContext &m_ctx;
    PosSession m_session;
    // Bumped by every selection and change; a restore or selection that
    // finds it moved publishes nothing.
    quint64 m_generation = 0;
    std::shared_ptr<Latch> m_restored = std::make_shared<Latch>();
};
