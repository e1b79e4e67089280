/*
 * Turns the counterparties of an Organisation into CSV text and reads an uploaded sheet back into
 * the same table. The import goes row by row: blank rows are passed over, rows already known are
 * counted, bad rows add a message to an error list, and the rest are stored at once, so a bad row
 * does not undo the rows before it. The reply carries the created and skipped counts with the
 * errors. Both routes work on one Organisation captured by reference, which must outlive the
 * router.
 */
#include "routes.h"
#include "uploaded_sheet.h"
#include "views.h"
#include "xlsx.h"

#include <QSet>
#include <algorithm>

// The counterparties as a spreadsheet: a CSV out, a CSV or workbook in.
namespace {
using views::str;

const QStringList kColumns{QStringLiteral("Nomi"), QStringLiteral("Telefon"), QStringLiteral("Turi"),
                           QStringLiteral("Balans")};

// A CSV field quoted when it holds a separator, a quote or a line break.
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added: 5" pipe becomes "5"" pipe".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray exportCsv(const Organisation &org)
{
    QStringList lines{kColumns.join(u',')};
    for (const QJsonObject &cp : org.counterparties.rows())
        lines << QStringList{csvField(str(cp, "name")), csvField(str(cp, "phone")), csvField(str(cp, "type")),
                             QString::number(cp.value(QStringLiteral("balance")).toDouble(), 'f', 2)}
                     .join(u',');
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

QJsonObject importPartnerSheet(Organisation &org, const QByteArray &file)
{
    const UploadedSheet sheet(file);
    const auto cell = [&sheet](const QStringList &row, const char *column) {
        return sheet.cell(row, column);
    };
    // A name and phone already present is skipped.
    QSet<QString> known;
    // The line break keeps the two parts apart, so name "ab" with phone "c" differs from "a" with
    // "bc". Case is ignored in the name.
    const auto keyOf = [](const QString &name, const QString &phone) {
        return name.toLower() + u'\n' + phone;
    };
    for (const QJsonObject &cp : org.counterparties.rows())
        known.insert(keyOf(str(cp, "name"), str(cp, "phone")));
    int created = 0, skipped = 0;
    QJsonArray errors;
    // Row 0 holds the headings, and r + 1 in the messages gives the row number counted from one.
    for (qsizetype r = 1; r < sheet.size(); ++r) {
        const QStringList &row = sheet.row(r);
        if (UploadedSheet::blank(row))
            continue;
        const QString name = cell(row, "Nomi");
        if (name.isEmpty()) {
            errors.append(QStringLiteral("%1-qator: nom kiritilmagan").arg(r + 1));
            continue;
        }
        const QString phone = cell(row, "Telefon");
        if (known.contains(keyOf(name, phone))) {
            ++skipped;
            continue;
        }
        QString type = cell(row, "Turi").toUpper();
        if (type.isEmpty())
            type = QStringLiteral("CUSTOMER");
        if (!QStringList{"CUSTOMER", "SUPPLIER", "BOTH"}.contains(type)) {
            errors.append(QStringLiteral("%1-qator: tur noto'g'ri").arg(r + 1));
            continue;
        }
        double balance = 0;
        if (const QString text = cell(row, "Balans"); !text.isEmpty()) {
            bool ok = false;
            // A decimal comma is accepted: 12,5 reads as 12.5, while 1,250.50 turns into 1.250.50
            // and is reported as an error.
            balance = QString(text).replace(u',', u'.').toDouble(&ok);
            if (!ok) {
                errors.append(QStringLiteral("%1-qator: balans noto'g'ri").arg(r + 1));
                continue;
            }
        }
        QJsonObject cp{{QStringLiteral("id"), org.newId(QStringLiteral("cp"))},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("balance"), balance},
                       {QStringLiteral("cashbackBalance"), 0},
                       {QStringLiteral("createdAt"), org.nowIso()}};
        if (!phone.isEmpty())
            cp.insert(QStringLiteral("phone"), phone);
        org.counterparties.put(cp);
        // Remembered at once so that a repeat further down the same file is skipped too.
        known.insert(keyOf(name, phone));
        ++created;
    }
    return {{QStringLiteral("created"), created},
            {QStringLiteral("skipped"), skipped},
            {QStringLiteral("errors"), errors}};
}
} // namespace

void addPartnerSheetRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    r.add("GET", "/api/counterparties/export",
          [&org](DemoRequest &) { return DemoReply::bytes(exportCsv(org), "text/csv; charset=utf-8"); });

    r.add(
        "POST", "/api/counterparties/import",
        [&org](DemoRequest &req) { return DemoReply::json(200, importPartnerSheet(org, req.body)); }, Admin);
}
