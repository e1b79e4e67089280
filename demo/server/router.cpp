/*
 * Turns raw request data into values handlers can use, builds replies and picks the route for a
 * path. A handler takes its body through fields() or optionalFields() and then reads members by
 * key; a member of the wrong kind, or a required one left out, ends in refuse(), whose exception
 * stops the handler there. add() and match() share the route list: patterns are cut into segments
 * once, at registration, and compared with request segments that pathSegments() has already
 * decoded.
 */
#include "router.h"

#include <QJsonDocument>
#include <QUrl>
#include <cmath>

namespace {
// Amounts and quantities beyond this are typing slips or attacks, never shop data.
constexpr double kMaxMagnitude = 1e12;

QString label(const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("name"), QStringLiteral("Nomi")},
        {QStringLiteral("title"), QStringLiteral("Sarlavha")},
        {QStringLiteral("email"), QStringLiteral("Email")},
        {QStringLiteral("password"), QStringLiteral("Parol")},
        {QStringLiteral("phone"), QStringLiteral("Telefon raqami")},
        {QStringLiteral("code"), QStringLiteral("Kod")},
        {QStringLiteral("amount"), QStringLiteral("Summa")},
        {QStringLiteral("items"), QStringLiteral("Mahsulotlar ro'yxati")},
    };
    // A key without a label is shown in quotes, so a missing "barcode" still yields a readable
    // message.
    return names.value(key, u'"' + key + u'"');
}

QString missing(const QString &key)
{
    return label(key) + QStringLiteral(" kiritilmagan");
}

QString wrong(const QString &key)
{
    return label(key) + QStringLiteral(" noto'g'ri");
}
} // namespace

void refuse(int status, const QString &text)
{
    // Must leave by throwing: text(), number() and list() dereference their optional right after
    // calling this.
    throw Refusal{status, text};
}

bool Fields::has(const QString &key) const
{
    const QJsonValue v = m_obj.value(key);
    return !v.isUndefined() && !v.isNull();
}

QJsonValue Fields::present(const QString &key) const
{
    return m_obj.value(key);
}

QString Fields::text(const QString &key) const
{
    const auto v = optText(key);
    // Trimming serves the blank test alone; " Ali " is returned with its spaces.
    if (!v || v->trimmed().isEmpty())
        refuse(400, missing(key));
    return *v;
}

std::optional<QString> Fields::optText(const QString &key) const
{
    const QJsonValue v = present(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // Optional covers absent and null, not the wrong kind: a number under "name" is refused rather
    // than read as missing.
    if (!v.isString())
        refuse(400, wrong(key));
    return v.toString();
}

double Fields::number(const QString &key) const
{
    const auto v = optNumber(key);
    if (!v)
        refuse(400, missing(key));
    return *v;
}

std::optional<double> Fields::optNumber(const QString &key) const
{
    const QJsonValue v = present(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    // The limit is inclusive and works on the magnitude, so negative numbers and zero pass; a
    // caller that needs a positive amount must test for it. A quoted "5" is refused.
    if (!v.isDouble() || !std::isfinite(v.toDouble()) || std::abs(v.toDouble()) > kMaxMagnitude)
        refuse(400, wrong(key));
    return v.toDouble();
}

std::optional<bool> Fields::optFlag(const QString &key) const
{
    const QJsonValue v = present(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isBool())
        refuse(400, wrong(key));
    return v.toBool();
}

QJsonArray Fields::list(const QString &key) const
{
    const auto v = optList(key);
    // An empty array counts as present, so callers that need an element check for that themselves.
    if (!v)
        refuse(400, missing(key));
    return *v;
}

std::optional<QJsonArray> Fields::optList(const QString &key) const
{
    const QJsonValue v = present(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray())
        refuse(400, wrong(key));
    return v.toArray();
}

QJsonObject Fields::objectAt(const QJsonArray &list, qsizetype i, const QString &key) const
{
    // at() gives an undefined value for an index out of range, so that is refused like an element
    // of another kind.
    if (!list.at(i).isObject())
        refuse(400, wrong(key));
    return list.at(i).toObject();
}

DemoReply DemoReply::json(int status, const QJsonObject &object)
{
    DemoReply r;
    r.status = status;
    r.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return r;
}

DemoReply DemoReply::data(const QJsonValue &payload, int status)
{
    return json(status, QJsonObject{{QStringLiteral("data"), payload}});
}

DemoReply DemoReply::error(int status, const QString &text)
{
    return json(status, QJsonObject{{QStringLiteral("error"), text}});
}

DemoReply DemoReply::bytes(QByteArray body, QByteArray contentType)
{
    DemoReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

QString DemoRequest::queryValue(const QString &key) const
{
    // The first of repeated keys wins: for a=1&a=2 this returns "1". A key with an empty value
    // looks the same as no key; hasQuery() tells them apart.
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return {};
}

bool DemoRequest::hasQuery(const QString &key) const
{
    for (const auto &item : query)
        if (item.first == key)
            return true;
    return false;
}

QByteArray DemoRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

Fields DemoRequest::fields() const
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &err);
    // Valid JSON is not enough, since an array such as [1] parses too. An empty body is a parse
    // error and is refused here, which is why optionalFields() tests for it first.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        refuse(400, QStringLiteral("So'rov tanasi JSON obyekt bo'lishi kerak"));
    return Fields(doc.object());
}

Fields DemoRequest::optionalFields() const
{
    if (body.trimmed().isEmpty())
        return Fields(QJsonObject{});
    return fields();
}

void DemoRouter::add(QByteArray method, const QString &pattern, Handler handler, Access access)
{
    // Skipping empty parts makes a leading or trailing slash irrelevant, in line with
    // pathSegments().
    m_routes.append({std::move(method), pattern.split(u'/', Qt::SkipEmptyParts), access, std::move(handler)});
}

DemoRouter::Match DemoRouter::match(const QByteArray &method, const QStringList &segments) const
{
    Match best;
    // Starts below zero so that a route with no literal segment can still win.
    int bestLiterals = -1;
    for (const Route &route : m_routes) {
        if (route.pattern.size() != segments.size())
            continue;
        QHash<QString, QString> params;
        int literals = 0;
        bool fits = true;
        for (qsizetype i = 0; i < segments.size() && fits; ++i) {
            const QString &p = route.pattern.at(i);
            if (p.startsWith(u':'))
                params.insert(p.mid(1), segments.at(i));
            else if (p == segments.at(i))
                ++literals;
            else
                fits = false;
        }
        if (!fits)
            continue;
        // Set before the method is compared, so a caller can tell a known path with another method
        // from an unknown path.
        best.pathKnown = true;
        // The strict comparison leaves a tie with the route added first. For
        // /api/supplier-orders/reorder-draft the literal pattern scores 3 and one ending in ":id"
        // scores 2, whatever their order.
        if (route.method == method && literals > bestLiterals) {
            // Points into m_routes, so the match must not be kept across a later add(), which may
            // move the routes.
            best.route = &route;
            best.params = std::move(params);
            bestLiterals = literals;
        }
    }
    return best;
}

QStringList pathSegments(const QByteArray &encodedPath)
{
    QStringList out;
    // The split comes before decoding; the other way round, an encoded slash would cut a segment
    // in two.
    for (const QByteArray &part : encodedPath.split('/'))
        if (!part.isEmpty())
            out.append(QUrl::fromPercentEncoding(part));
    return out;
}
