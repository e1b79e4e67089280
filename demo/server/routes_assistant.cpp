/*
 * Answers the assistant's questions from the organisation's own records by keyword, and carries
 * out one kind of proposed action. The chat route keeps the last user message, checks an attached
 * image and hands both to answer(), which picks a reply by searching the text; figures are worked
 * out from the tables for each question. A proposal is just data in the reply: nothing is stored
 * until the client posts an action to the execute route, which accepts create_task alone and adds
 * the task to org.
 */
#include "routes.h"
#include "views.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {
using views::str;

// The demo has no AI model: it answers the questions the assistant screen
// suggests from its own figures, and proposes each kind of action once, so
// every path of the screen can be tried. Every reply says it is the demo's.
const QString kPrefix = QStringLiteral("[Demo] ");

QString money(double amount)
{
    // Rounds to whole units and drops the sign, so that the grouping below counts digits alone;
    // the minus is put back at the end.
    QString digits = QString::number(qint64(std::llround(std::abs(amount))));
    // Works from the right so that positions still to come stay valid: 1234567 becomes "1234 567"
    // at i = 4, then "1 234 567" at i = 1. Stopping above zero avoids a leading space for 123456.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    return (amount < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" so'm");
}

QDate tashkentDate(const QDateTime &t)
{
    // Shifts the UTC clock before taking the date, so the day changes at Tashkent midnight. With
    // Tashkent five hours ahead, a sale at 20:30 UTC on 1 May belongs to 2 May.
    return t.toUTC().addSecs(Organisation::kTashkentSecs).date();
}

// Sales total and count from `from` (a Tashkent date) to now.
std::pair<double, int> salesSince(const Organisation &org, const QDate &from)
{
    double total = 0;
    int count = 0;
    for (const QJsonObject &s : org.sales.rows()) {
        const QDateTime t = views::time(s.value(QStringLiteral("date")));
        // A sale on the date `from` itself counts. Voided sales and those without a readable date
        // are left out of both the total and the count.
        if (!t.isValid() || s.value(QStringLiteral("voided")).toBool() || tashkentDate(t) < from)
            continue;
        total += s.value(QStringLiteral("total")).toDouble();
        ++count;
    }
    return {total, count};
}

QString salesAnswer(const Organisation &org, bool month)
{
    const QDate today = tashkentDate(org.now());
    // For the month the range starts on its first day: asked on 17 May, it covers 1 May onwards.
    // Today comes from org.now() through the same conversion as the sale dates, so the two compare
    // like with like.
    const auto [total, count] = salesSince(org, month ? QDate(today.year(), today.month(), 1) : today);
    return kPrefix + (month ? QStringLiteral("Bu oy savdo: ") : QStringLiteral("Bugungi savdo: ")) +
           money(total) + QStringLiteral(", %1 ta sotuv.").arg(count);
}

QList<QJsonObject> lowProducts(const Organisation &org)
{
    QList<QJsonObject> low;
    for (const QJsonObject &p : org.products.rows()) {
        const double minStock = p.value(QStringLiteral("minStock")).toDouble();
        // A missing minimum reads as 0, and a product without a positive minimum is not watched at
        // all, even when its stock is zero.
        if (p.value(QStringLiteral("archived")).toBool() || minStock <= 0)
            continue;
        // Stock equal to the minimum already counts as low: 5 left with a minimum of 5 is listed.
        if (org.totalStock(str(p, "id")) <= minStock)
            low.append(p);
    }
    // Sorting by name decides which products make the shortened list in lowStockAnswer().
    std::sort(low.begin(), low.end(),
              [](const QJsonObject &a, const QJsonObject &b) { return str(a, "name") < str(b, "name"); });
    return low;
}

QString lowStockAnswer(const Organisation &org)
{
    const QList<QJsonObject> low = lowProducts(org);
    if (low.isEmpty())
        return kPrefix + QStringLiteral("Minimal qoldiqdan kam tovar yo'q.");
    QStringList lines;
    // Lists at most five, while the heading gives the full number: with 8 low products it says 8
    // and names the first 5.
    for (const QJsonObject &p : low.mid(0, 5))
        lines << QStringLiteral("• %1 — %2 qoldi (minimum %3)")
                     .arg(str(p, "name"))
                     .arg(org.totalStock(str(p, "id")))
                     .arg(p.value(QStringLiteral("minStock")).toDouble());
    return kPrefix + QStringLiteral("%1 ta tovar minimal qoldiqda yoki undan kam:\n").arg(low.size()) +
           lines.join(u'\n');
}

QString debtorsAnswer(const Organisation &org)
{
    QList<QJsonObject> debtors;
    double total = 0;
    for (const QJsonObject &c : org.counterparties.rows()) {
        // A balance above zero is what the counterparty owes; zero and negative balances are
        // neither listed nor netted against the total.
        if (c.value(QStringLiteral("balance")).toDouble() > 0) {
            debtors.append(c);
            total += c.value(QStringLiteral("balance")).toDouble();
        }
    }
    if (debtors.isEmpty())
        return kPrefix + QStringLiteral("Hozir hech kim qarzdor emas.");
    // Largest debt first, so the five lines shown are the ones that matter most. The total in the
    // heading still covers all debtors.
    std::sort(debtors.begin(), debtors.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value(QStringLiteral("balance")).toDouble() > b.value(QStringLiteral("balance")).toDouble();
    });
    QStringList lines;
    for (const QJsonObject &c : debtors.mid(0, 5))
        lines << QStringLiteral("• ") + str(c, "name") + QStringLiteral(" — ") +
                     money(c.value(QStringLiteral("balance")).toDouble());
    return kPrefix + QStringLiteral("%1 ta qarzdor, jami ").arg(debtors.size()) + money(total) +
           QStringLiteral(":\n") + lines.join(u'\n');
}

QString cashAnswer(const Organisation &org)
{
    QStringList lines;
    double total = 0;
    for (const QJsonObject &a : org.cashAccounts.rows()) {
        const double balance = a.value(QStringLiteral("balance")).toDouble();
        // Summed with its sign, so an overdrawn account lowers the total.
        total += balance;
        lines << QStringLiteral("• ") + str(a, "name") + QStringLiteral(" — ") + money(balance);
    }
    return kPrefix + QStringLiteral("Hisoblarda jami ") + money(total) + QStringLiteral(":\n") +
           lines.join(u'\n');
}

// The supplier with the most of its products at or below their minimum.
std::optional<QJsonObject> neediestSupplier(const Organisation &org)
{
    QHash<QString, int> counts;
    // Products without a supplier are skipped, since no order could be proposed for them.
    for (const QJsonObject &p : lowProducts(org))
        if (!str(p, "supplierId").isEmpty())
            ++counts[str(p, "supplierId")];
    QString best;
    // QHash has no stable iteration order, so equal counts are settled by the smaller id; with
    // "s1" and "s2" at 3 products each, "s1" wins on every run.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (best.isEmpty() || it.value() > counts.value(best) ||
            (it.value() == counts.value(best) && it.key() < best))
            best = it.key();
    const QJsonObject supplier = org.counterparties.get(best);
    // Covers both no candidate at all and an id whose record comes back empty.
    if (best.isEmpty() || supplier.isEmpty())
        return std::nullopt;
    return supplier;
}

QJsonObject reply(const QString &text, const QJsonObject &action = {})
{
    QJsonObject data{{QStringLiteral("reply"), text}};
    // The key is left out when there is nothing to propose, so its presence marks a reply that
    // carries an action.
    if (!action.isEmpty())
        data.insert(QStringLiteral("action"), action);
    return data;
}

// The first matching test wins, so the order of the branches is part of the behaviour: a photo
// outranks the text, and the two words that ask for a proposal outrank the questions about
// figures. Matching is by substring, which lets word endings through, as in "qarzdorlar" for
// "qarz".
QJsonObject answer(const Organisation &org, const QString &question, bool photo)
{
    const QString q = question.toLower();
    if (photo)
        return reply(kPrefix + QStringLiteral("Rasmda yetkazib beruvchining nakladnoyi ko'rinadi. "
                                              "Undan kirim hujjatini tayyorlaymiz."),
                     {{QStringLiteral("type"), QStringLiteral("scan_receiving")}});
    if (q.contains(QStringLiteral("vazifa"))) {
        // Taken from the original question, not the lowercased copy, so the title keeps its
        // capitals. It is cut to 120 characters, the same limit the execute route applies.
        const QString title = question.trimmed().left(120);
        return reply(kPrefix + QStringLiteral("Shu mazmunda vazifa yaratishni taklif qilaman."),
                     {{QStringLiteral("type"), QStringLiteral("create_task")},
                      {QStringLiteral("summary"), QStringLiteral("Yangi vazifa: ") + title},
                      {QStringLiteral("params"), QJsonObject{{QStringLiteral("title"), title}}}});
    }
    if (q.contains(QStringLiteral("buyurtma"))) {
        const auto supplier = neediestSupplier(org);
        if (!supplier)
            return reply(kPrefix + QStringLiteral("Minimal qoldiqdan kam tovar yo'q — buyurtma kerak emas."));
        return reply(kPrefix + str(*supplier, "name") +
                         QStringLiteral(" tovarlari eng ko'p kamaygan. Unga buyurtma tayyorlaymiz."),
                     {{QStringLiteral("type"), QStringLiteral("prepare_supplier_order")},
                      {QStringLiteral("params"),
                       QJsonObject{{QStringLiteral("supplierId"), str(*supplier, "id")},
                                   {QStringLiteral("supplierName"), str(*supplier, "name")}}}});
    }
    // Must stay ahead of the "savdo" test: "Oylik savdo qancha?" contains both words and would
    // otherwise get today's figure.
    if (q.contains(QStringLiteral("oylik")) || q.contains(QStringLiteral("bu oy")))
        return reply(salesAnswer(org, true));
    if (q.contains(QStringLiteral("savdo")))
        return reply(salesAnswer(org, false));
    // A question about "kassa qoldig'i" does not match here, because the ending turns the q into
    // g', and so it reaches the cash answer below.
    if (q.contains(QStringLiteral("kam qol")) || q.contains(QStringLiteral("qoldiq")))
        return reply(lowStockAnswer(org));
    if (q.contains(QStringLiteral("qarz")))
        return reply(debtorsAnswer(org));
    if (q.contains(QStringLiteral("kassa")) || q.contains(QStringLiteral("pul")))
        return reply(cashAnswer(org));
    // Also the reply to an empty question, as when no message has the user role.
    return reply(kPrefix +
                 QStringLiteral("Demo yordamchi bugungi va oylik savdo, kam qolgan tovarlar, qarzdorlar "
                                "va kassa qoldig'i haqida javob beradi. Rasm yuborsangiz kirim, "
                                "\"buyurtma\" desangiz buyurtma, \"vazifa\" desangiz vazifa taklif "
                                "qiladi."));
}
} // namespace

void addAssistantRoutes(RouteContext c)
{
    // Binds to the Organisation itself rather than to the by-value context, which is gone once
    // this function returns. The handlers keep this reference, so the organisation must outlive
    // the router's routes.
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("POST", "/api/assistant", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        const QJsonArray messages = f.list(QStringLiteral("messages"));
        if (messages.isEmpty())
            refuse(400, QStringLiteral("Xabar yo'q"));
        QString question;
        // Runs to the end so that the last user message wins; earlier turns have no influence on
        // the answer. Each element passes objectAt(), so one that is not an object refuses the
        // whole request.
        for (qsizetype i = 0; i < messages.size(); ++i) {
            const QJsonObject m = f.objectAt(messages, i, QStringLiteral("messages"));
            if (str(m, "role") == QLatin1String("user"))
                question = str(m, "content");
        }
        bool photo = false;
        // A null image counts as none. One that is not an object reads as an empty object and is
        // refused below for its empty data.
        if (f.has(QStringLiteral("image"))) {
            const QJsonObject image = f.object().value(QStringLiteral("image")).toObject();
            const QByteArray data = image.value(QStringLiteral("data")).toString().toLatin1();
            // The abort option makes a stray character fail the decoding; by default Qt skips such
            // characters. The decoded bytes serve as a check and are not passed on.
            const auto decoded =
                QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
            // Empty data needs its own test because it decodes successfully to nothing.
            if (data.isEmpty() || !decoded)
                refuse(400, QStringLiteral("Rasm ma'lumoti noto'g'ri"));
            photo = true;
        }
        return DemoReply::data(answer(org, question, photo));
    });

    // Only the demo's own proposal is carried out: a new task.
    r.add("POST", "/api/assistant/execute", [&org](DemoRequest &req) {
        const Fields f = req.fields();
        // An action that is absent or not an object turns into an empty one, whose type is then
        // refused.
        const QJsonObject action = f.object().value(QStringLiteral("action")).toObject();
        if (str(action, "type") != QLatin1String("create_task"))
            refuse(400, QStringLiteral("Demo bu amalni bajara olmaydi"));
        // The client sends the parameters back, so the title is trimmed, checked and cut again
        // instead of being taken as proposed. A missing step in the chain ends in an empty string.
        const QString title = action.value(QStringLiteral("params"))
                                  .toObject()
                                  .value(QStringLiteral("title"))
                                  .toString()
                                  .trimmed();
        if (title.isEmpty())
            refuse(400, QStringLiteral("Vazifa nomi yo'q"));
        // The author is the signed-in user of this request, not anything in the body; the route
        // relies on add()'s default Signed access for that.
        const QJsonObject task{{QStringLiteral("id"), org.newId(QStringLiteral("tsk"))},
                               {QStringLiteral("title"), title.left(120)},
                               {QStringLiteral("priority"), QStringLiteral("NORMAL")},
                               {QStringLiteral("status"), QStringLiteral("NEW")},
                               {QStringLiteral("createdAt"), org.nowIso()},
                               {QStringLiteral("createdById"), req.user.id}};
        org.tasks.put(task);
        return DemoReply::data(
            QJsonObject{{QStringLiteral("result"), QStringLiteral("Vazifa yaratildi: ") + title.left(120)}});
    });
}
