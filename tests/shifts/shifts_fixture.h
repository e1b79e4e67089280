/*
 * Sets up the server side of the shift tests and runs a report against it. A test calls
 * selectPoint first, so that the session knows its open shift, then serveReport for the shift id
 * it will ask for, then report(), which waits for the loading to finish before it returns the
 * state.
 */
#pragma once

#include "backoffice/pos_session_controller.h"
#include "features/shifts/shift_report_screen_state.h"
#include "print/draw_list.h"
#include "replies.h"
#include "test_context.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <memory>
#include <optional>

namespace shifts_test {

// The point "P" selected; with a shift, "S1" (number 7) is its open one.
inline void selectPoint(TestContext &t, bool withShift = true)
{
    const QJsonValue shift =
        withShift ? QJsonValue(QJsonObject{{"id", "S1"}, {"number", 7}, {"retailPointId", "P"}})
                  : QJsonValue(QJsonValue::Null);
    // Has to be in place before selectPoint is awaited, as the session takes its shift from this
    // answer.
    t.server.on("GET", "/api/retail-shifts", FakeReply::json(QJsonObject{{"data", shift}}));
    await(t->get<PosSessionController>().selectPoint(RetailPoint{"P", "Chilonzor", "W", {}, {}, {}, {}, {}}));
}

// A report whose payment codes come in the order written, not sorted.
inline QByteArray reportJson(
    const QByteArray &byPaymentType =
        R"({"QR":{"count":3,"amount":30000},"CASH":{"count":12,"amount":1500000.4},"PAYME":{"count":1,"amount":5000}})")
{
    // Written as text because a QJsonObject would sort the payment codes. The fractions exercise
    // rounding: 1535000.4 is shown as 1 535 000 and 1234.5 as 1 235.
    return R"({"data":{"id":"S1","openedAt":"2024-05-01T04:30:00Z","cashier":{"id":"u2","name":"Dilnoza"},
        "summary":{"salesCount":7.0,"salesTotal":1535000.4,"cashSales":1500000,"cashIn":20000,"cashOut":5000,
        "returnsCount":2,"returnsTotal":10000,"expectedCash":1234.5,"byPaymentType":)" +
           byPaymentType + "}}}";
}

inline void serveReport(TestContext &t, const QString &id, const QByteArray &report = reportJson())
{
    t.server.on("GET", "/api/retail-shifts/" + id, FakeReply::text(200, report, "application/json"));
    // Answers the same for any shift id. The sales are a full one, one without payment type or
    // counterparty, and one with a null total and no number.
    t.server.on("GET", "/api/retail-sales", [](const RecordedRequest &) {
        return FakeReply::json(QJsonObject{
            {"data",
             QJsonArray{
                 QJsonObject{{"number", 41},
                             {"total", 12500},
                             {"paymentType", "QR"},
                             {"counterparty", QJsonObject{{"name", "Aziz aka"}}}},
                 QJsonObject{{"number", 42}, {"total", 3000}},
                 QJsonObject{{"total", QJsonValue()}, {"paymentType", "DEBT"}, {"counterparty", QJsonObject{}}}}}});
    });
}

inline std::unique_ptr<ShiftReportScreenState>
report(const QString &id = {}, std::optional<qint64> number = {}, bool closable = false)
{
    auto s = std::make_unique<ShiftReportScreenState>();
    dorvexa::testing::handContainer(*s);
    s->setShiftId(id);
    // A missing number stays an invalid QVariant and not 0, which lets the title fall back to the
    // open shift's number.
    s->setNumber(number ? QVariant(*number) : QVariant());
    s->setClosable(closable);
    s->start();
    // A timeout gives only a warning, and the caller then gets a state that is still loading.
    if (!QTest::qWaitFor([&] { return !s->loading(); }))
        qWarning("the report did not load");
    return s;
}

// The texts of a printed document, in order.
inline QStringList texts(const print::DrawDocument &doc)
{
    QStringList out;
    for (const print::DrawPage &p : doc.pages)
        for (const print::DrawItem &i : p.items)
            if (i.kind == print::DrawItem::Text)
                out << i.text;
    return out;
}

} // namespace shifts_test
