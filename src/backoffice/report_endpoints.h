#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/indicators.h"
#include "backoffice/records/profit_report.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/report_table.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

// One message of a conversation with the assistant; it goes out as
// {"role", "content"}.
struct AssistantTurn
{
    QString role; // "user" or "assistant"
    QString content;
};

// Indicators, reports, generic documents and the assistant.
class ReportEndpoints : public EndpointFamily<ReportEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // range: "today", "week" or "month"; none when the read failed
    QCoro::Task<std::optional<Indicators>> loadIndicators(QString range);
    // The bounds go out as the calendar dates of the times as given; none
    // when the report could not be read, so a failure is not shown as an
    // empty report.
    QCoro::Task<std::optional<ReportTable>> loadReport(QString code,
                                                       std::optional<QDateTime> from = std::nullopt,
                                                       std::optional<QDateTime> to = std::nullopt);
    // The "product-profit" report of [from, to], both calendar dates as
    // given; none when it could not be read, so a failure is not shown as
    // a period without sales.
    QCoro::Task<std::optional<ProfitReport>> loadProfit(QDateTime from, QDateTime to);

    // The whole conversation; values: reply and, when proposed, action
    QCoro::Task<WriteResult> askAssistant(QList<AssistantTurn> messages,
                                          std::optional<QString> imagePath = std::nullopt,
                                          ActionKey key = {});
    // values: result
    QCoro::Task<WriteResult> executeAssistantAction(QJsonObject action, ActionKey key = {});
};

namespace replies {
// A report's top level ("columns", "rows", "totals"); none when it cannot be read.
std::optional<ReportTable> report(const Reply &reply);
// The "product-profit" report's top level ("totals", "rows"); none when it
// cannot be read.
std::optional<ProfitReport> profit(const Reply &reply);
// The assistant's answer judged by its rule; values: reply and, when
// proposed, action.
WriteResult assistantAnswer(const Reply &reply);
// An executed action judged by its rule; values: result.
WriteResult assistantResult(const Reply &reply);
} // namespace replies
