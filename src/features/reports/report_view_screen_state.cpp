/*
 * Loads one report for a period and feeds the table model, which the page shows and copies.
 * Opening the page sets the period to the current month and loads; picking a range, retrying and
 * refreshing all go through the same load(). Changing the report key or the no-range flag only
 * announces the change, and the next load uses it. A load takes a ticket before it waits, so an
 * answer overtaken by a later load is dropped.
 */
#include "features/reports/report_view_screen_state.h"

#include "backoffice/report_endpoints.h"
#include "core/app_context.h"
#include "ui/kit_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>

ReportViewScreenState::ReportViewScreenState(QObject *parent)
    : ScreenState(parent)
{
    // canCopy depends on loading, so its notifier must fire when loading starts or ends.
    connect(this, &ScreenState::loadingChanged, this, &ReportViewScreenState::contentChanged);
}

ReportViewScreenState::ReportViewScreenState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    connect(this, &ScreenState::loadingChanged, this, &ReportViewScreenState::contentChanged);
}

void ReportViewScreenState::setReportKey(const QString &key)
{
    if (m_reportKey == key)
        return;
    m_reportKey = key;
    Q_EMIT reportChanged();
}

void ReportViewScreenState::setNoRange(bool noRange)
{
    if (m_noRange == noRange)
        return;
    m_noRange = noRange;
    Q_EMIT reportChanged();
}

void ReportViewScreenState::started()
{
    // Every opening starts on this month up to today.
    const QDate today = ctx().clock().now().date();
    m_first = QDate(today.year(), today.month(), 1);
    m_last = today;
    Q_EMIT periodChanged();
    load(false);
}

QString ReportViewScreenState::periodText() const
{
    const QString form = QStringLiteral("dd.MM.yyyy");
    return m_first.toString(form) + QStringLiteral(" — ") + m_last.toString(form);
}

QCoro::Task<> ReportViewScreenState::load(bool refresh)
{
    const auto alive = this->alive();
    const LatestRequest::Ticket ticket = m_loads.begin();
    if (!refresh)
        forgetShown();
    setError(QString());
    setLoading(true);
    std::optional<QDateTime> from;
    std::optional<QDateTime> to;
    // Without a range both bounds stay empty, though the stored period is still set.
    if (!m_noRange) {
        from = m_first.startOfDay();
        to = m_last.startOfDay();
    }
    QCoro::Task<std::optional<ReportTable>> reading =
        ReportEndpoints::of(ctx()).loadReport(m_reportKey, from, to);
    std::optional<ReportTable> answer = co_await std::move(reading);
    // The object may be gone after the wait, so alive is tested before the member m_loads is
    // touched.
    if (!alive || !m_loads.accept(ticket))
        co_return;
    if (!answer) {
        // A new period that fails must not show the old period's table.
        if (!readFailed())
            m_model.setTable({});
        Q_EMIT contentChanged();
        co_return;
    }
    // Taken before the rows are moved into the model on the next line.
    const bool empty = answer->rows.isEmpty();
    m_model.setTable(std::move(*answer));
    readDone(empty);
    Q_EMIT contentChanged();
}

QCoro::Task<> ReportViewScreenState::pickRangeTask()
{
    const auto alive = this->alive();
    const int year = ctx().clock().now().date().year();
    KitDialogs &dialogs = ctx().get<KitDialogs>();
    // In 2025 the picker spans 1 January 2022 to 1 January 2026. Cancelling leaves the period and
    // the table as they are.
    const auto picked =
        co_await dialogs.pickDateRange(QDate(year - 3, 1, 1), QDate(year + 1, 1, 1), m_first, m_last);
    if (!alive || !picked)
        co_return;
    m_first = picked->first;
    m_last = picked->second;
    Q_EMIT periodChanged();
    load(false);
}

void ReportViewScreenState::copy()
{
    if (!canCopy())
        return;
    QGuiApplication::clipboard()->setText(m_model.copyText());
    snack(kCopiedText, 4000);
}
