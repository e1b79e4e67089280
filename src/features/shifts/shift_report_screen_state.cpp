/*
 * Loads one shift's report and sales into three row models, and can close the point's open shift
 * or print its Z-report. A load settles on a shift id, reads the report, then the sales, and
 * stores both only if no newer load has begun. Closing goes through the unsent-receipts warning,
 * the cash dialog and the write, and ends in closed(). The coroutines touch the object after a
 * wait only once the alive token taken at their start has been checked. The loading flag keeps
 * closing and printing from starting while a read or a close is under way.
 */
#include "features/shifts/shift_report_screen_state.h"

#include "backoffice/pending_sales.h"
#include "backoffice/pos_session_controller.h"
#include "backoffice/sales_endpoints.h"
#include "backoffice/sync_controller.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/format.h"
#include "core/navigator.h"
#include "features/shifts/shift_routes.h"
#include "session/auth_controller.h"

#include <cmath>

void ShiftReportScreenState::started()
{
    // The title follows the point's open shift.
    connect(&ctx().get<PosSessionController>(), &PosSessionController::changed, this,
            &ShiftReportScreenState::changed);
    load();
}

// Only stores the id and announces it; the report on show stays until load() runs again and reads
// the new id.
void ShiftReportScreenState::setShiftId(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    Q_EMIT changed();
}

void ShiftReportScreenState::setNumber(const QVariant &number)
{
    std::optional<qint64> next;
    bool ok = false;
    const double d = number.toDouble(&ok);
    // Below 9e15 a double still holds each whole number exactly, so the cast neither overflows nor
    // rounds. The fraction is cut toward zero: 12.7 gives 12 and -3.5 gives -3. Text that is no
    // number, null or infinity leaves next empty, which clears the stored number.
    if (number.isValid() && !number.isNull() && ok && std::isfinite(d) && std::abs(d) < 9e15)
        next = qint64(std::trunc(d));
    if (next == m_number)
        return;
    m_number = next;
    Q_EMIT changed();
}

void ShiftReportScreenState::setClosable(bool closable)
{
    if (closable == m_closable)
        return;
    m_closable = closable;
    Q_EMIT changed();
}

QString ShiftReportScreenState::title() const
{
    // A number given by the page wins; the open shift's number only fills in when there is none.
    // With neither, the title keeps a bare "#".
    std::optional<qint64> n = m_number;
    if (!n) {
        const PosSession session = ctx().get<PosSessionController>().session();
        if (session.shift)
            n = session.shift->number;
    }
    return QStringLiteral("Smena #") + (n ? QString::number(*n) : QString()) + QStringLiteral(" — Z-hisobot");
}

QString ShiftReportScreenState::salesHeading() const
{
    // After a failed read the model is empty, and a count of 0 would pass for a shift without
    // sales.
    if (m_salesFailed)
        return QStringLiteral("Cheklar");
    return QStringLiteral("Cheklar (") + QString::number(m_sales.rowCount()) + u')';
}

QString ShiftReportScreenState::currentShiftId() const
{
    if (!m_id.isEmpty())
        return m_id;
    return ctx().get<PosSessionController>().session().shiftId();
}

QCoro::Task<> ShiftReportScreenState::load()
{
    const auto alive = this->alive();
    QString id = currentShiftId();
    auto &sessions = ctx().get<PosSessionController>();
    // A given id needs no session, so only the fallback to the open shift waits for the restore.
    if (id.isEmpty() && sessions.restoring()) {
        // The saved point and its shift are still being read.
        co_await sessions.settled();
        if (!alive)
            co_return;
        // Asked again because the session may have gained its shift during the wait.
        id = currentShiftId();
    }
    if (id.isEmpty()) {
        // Nothing to load: say so instead of spinning for ever.
        readDone(true);
        m_noShift = true;
        Q_EMIT changed();
        co_return;
    }
    // Numbers this load so that a late answer can be told from the current one. If load 1 is still
    // waiting when a reload makes m_loads 2, load 1 resumes, finds 1 != 2 and drops what it read.
    const quint64 load = ++m_loads;
    setLoading(true);
    m_noShift = false;
    Q_EMIT changed();

    auto &sales = SalesEndpoints::of(ctx());
    const std::optional<ShiftReport> report = co_await sales.shiftReport(id);
    if (!alive)
        co_return;
    // Stays empty when the report failed: the sales are not asked for then, and the branch for a
    // missing report returns before looking at the list.
    records::ListRead<Sale> list;
    if (report)
        list = co_await sales.shiftSales(id);
    if (!alive || load != m_loads)
        co_return;
    // No zeros stand in for figures that did not come.
    if (!report) {
        // When the failed read was for the shift already on show, its report and sales stay and
        // only the error is added. For another shift they are cleared first, so old figures never
        // stand under a new id.
        if (m_reportedId != id) {
            // Another shift's report on show is not this one's.
            m_reportedId.clear();
            m_report.reset();
            m_sales.replace({});
            show();
            readDone(true);
        }
        readFailed(kReportFailed);
        Q_EMIT changed();
        co_return;
    }
    // Must be worked out before the next two lines overwrite m_reportedId and m_report. It also
    // asks that the sales on show came from a good read: after one failure m_salesFailed is set,
    // so a second failure keeps the failed card instead of claiming there are older sales to keep.
    const bool sameShift = m_reportedId == id && m_report && !m_salesFailed;
    m_reportedId = id;
    m_report = std::move(report);
    if (list) {
        QList<ShiftSaleLine> lines;
        for (const Sale &sale : *list)
            lines.append(ShiftSaleLine::of(sale));
        m_sales.replace(lines);
        m_salesFailed = false;
    } else if (sameShift) {
        // The sales on show stay.
        snack(kRefreshFailedText);
    } else {
        // Not "no sales": the card says the read failed.
        m_sales.replace({});
        m_salesFailed = true;
    }
    readDone(false);
    show();
}

void ShiftReportScreenState::show()
{
    // Without a report the lines are built from a default ShiftReport, so both models are still
    // replaced and nothing of the former shift remains in them.
    const ShiftReport report = m_report.value_or(ShiftReport());
    m_summary.replace(shiftreport::summaryLines(report));
    m_payments.replace(shiftreport::paymentLines(report));
    Q_EMIT changed();
}

QCoro::Task<> ShiftReportScreenState::closeTask()
{
    if (loading())
        co_return;
    const auto alive = this->alive();
    // Closing acts on the session's open shift, not on m_id. The id is copied now, so the write
    // and the later check name the same shift even if the session changes while a dialog is open.
    const PosSession session = ctx().get<PosSessionController>().session();
    if (!session.shift)
        co_return;
    const QString shiftId = session.shift->id;

    // The counter comes into being here; a fresh count covers the moment
    // before its first read of the database.
    int pending = ctx().get<SyncController>().count();
    try {
        const int fresh = co_await PendingSales::of(ctx()).pendingCount();
        // The larger figure wins, so neither source can hide receipts the other knows of: a
        // counter still at 0 and a fresh count of 3 warn about 3.
        pending = std::max(pending, fresh);
    } catch (const std::exception &) {
        // The counter's own figure stands.
    }
    if (!alive)
        co_return;
    if (pending > 0) {
        const QString text =
            QString::number(pending) +
            QStringLiteral(" ta chek hali serverga yuborilmagan (oflayn). Avval ularni yuboring, "
                           "aks holda Z-hisobotga kirmaydi.");
        auto &dialogs = ctx().get<Dialogs>();
        const bool go = co_await dialogs.confirm(
            QStringLiteral("Diqqat"), text, QStringLiteral("Baribir yopish"), QStringLiteral("Bekor"), true);
        if (!alive || !go)
            co_return;
    }

    // Without a report the expected cash is unknown, not zero: no line, no prefill.
    const QVariantMap props =
        m_report ? QVariantMap{{QStringLiteral("expectedText"), QStringLiteral("Kutilgan naqd: ") +
                                                                    fmt::moneySpaced(m_report->expectedCash) +
                                                                    QStringLiteral(" so'm")},
                               {QStringLiteral("cashText"),
                                shiftreport::closingCashPrefill(m_report->expectedCash)}}
                 : QVariantMap{};
    const std::optional<QString> answer =
        co_await open<QString>(Routes::ShiftCloseDialog, props, Navigator::Dialog);
    // A dialog left without an answer closes nothing. Loading has not been set yet, so leaving
    // either dialog needs no clean-up.
    if (!alive || !answer)
        co_return;
    const double cash = shiftreport::closingCash(*answer);

    setLoading(true);
    Q_EMIT changed();
    bool closedBefore = false;
    auto &sales = SalesEndpoints::of(this->ctx());
    const ShiftClose close{shiftId, cash};
    // The key is asked for with the shift and the cash together, and the outcome is handed back to
    // m_closeKey below. That is a member, so the alive check has to come before settle().
    const ActionKey key = m_closeKey.keyFor(close);
    const WriteResult result = co_await sales.closeShift(close, key);
    if (!alive)
        co_return;
    m_closeKey.settle(result);
    // A lost answer re-sent to a server that does not honour the key
    // says the shift is closed already: the record tells the truth.
    if (!result.ok && result.status == 400) {
        const std::optional<ShiftReport> shift = co_await sales.shiftReport(shiftId);
        if (!alive)
            co_return;
        // Only a status that was read and is not "OPEN" counts as closed. A failed read or an
        // empty status leaves this false, and the first error is shown.
        closedBefore = shift && !shift->status.isEmpty() && shift->status != u"OPEN";
    }
    if (result.ok || closedBefore) {
        // The session drops its shift before the page is told to leave. Loading stays on along
        // this path, so a second close or a print returns at once.
        this->ctx().get<PosSessionController>().clearShift();
        Q_EMIT closed();
        co_return;
    }
    setLoading(false);
    setError(result.errorText());
    Q_EMIT changed();
}

std::optional<ZReportData> ShiftReportScreenState::zReport() const
{
    if (!m_report)
        return std::nullopt;
    const PosSession session = ctx().get<PosSessionController>().session();
    const AuthState &auth = ctx().get<AuthController>().state();
    // The number given by the page and the open shift's number go in separately, and either may be
    // missing; shiftreport::zReport gets both.
    ZReportContext c;
    c.pointName = session.pointName();
    c.signedInName = auth.user ? auth.user->name : QString();
    c.number = m_number;
    if (session.shift)
        c.openShiftNumber = session.shift->number;
    c.now = ctx().clock().now();
    return shiftreport::zReport(*m_report, c);
}

QCoro::Task<> ShiftReportScreenState::printTask()
{
    // Taken before the wait and kept in the coroutine, so a reload during printing cannot change
    // what is printed. No member is used after the wait, hence no alive check.
    const std::optional<ZReportData> data = zReport();
    if (!data || loading())
        co_return;
    try {
        AppContext &ctx = this->ctx();
        co_await print::printZReport(ctx, *data);
    } catch (const std::exception &) {
        // The dialog's outcome is not reported back.
    }
}
