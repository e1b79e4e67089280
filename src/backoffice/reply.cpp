/*
 * Turns the outcome of a request into a Reply and the Reply into what callers use. Reply::of
 * classifies the body once, and the later steps rely on that class instead of looking at the bytes
 * again. Reads go through readData to a list or an object; writes go through judgeWrite, which
 * applies a WriteRule and yields either a payload or an error text. The take and payload functions
 * then pull single fields out, and the json helpers at the end do the lenient field reading that
 * the record types build on.
 */
#include "backoffice/reply.h"

#include "backoffice/records/record_reader.h"

#include <QJsonDocument>
#include <QLocale>
#include <cmath>
#include <limits>

// A blank body is tested first, so it counts as absent whatever json holds. Text is what remains
// when there are bytes but json is undefined.
Reply Reply::of(const ApiResponse &r)
{
    Reply out;
    out.status = r.status;
    out.json = r.json;
    out.raw = r.raw;
    out.rawStore = r.rawStore;
    // A view: trimming the bytes themselves copies a body with a blank at its end.
    if (QByteArrayView(r.raw).trimmed().isEmpty())
        out.body = Body::Absent;
    else if (r.json.isObject())
        out.body = Body::Object;
    else if (!r.json.isUndefined())
        out.body = Body::OtherJson;
    else
        out.body = Body::Text;
    return out;
}

// There is no body to classify here; data() checks `failed` before anything else, so such a reply
// yields no data.
Reply Reply::of(const ApiError &e)
{
    Reply out;
    out.failed = true;
    out.failure = e.kind();
    out.timedOut = e.timedOut();
    out.status = e.status();
    return out;
}

QString Reply::failureText(const QString &network) const
{
    // TLS failures and bad or cut-off answers have fixed texts; every other kind gets the caller's
    // own network text.
    if (failure == ApiError::Kind::Tls)
        return ApiError::kTlsText;
    if (failure == ApiError::Kind::BadStatus || failure == ApiError::Kind::Truncated)
        return ApiError::kServerText;
    return network;
}

std::optional<QJsonValue> Reply::data() const
{
    if (failed || body != Body::Object)
        return std::nullopt;
    // A "data" of null counts the same as a missing one: both give none.
    const QJsonValue d = json.toObject().value(QStringLiteral("data"));
    if (d.isUndefined() || d.isNull())
        return std::nullopt;
    return d;
}

WriteResult WriteResult::success(QJsonValue payload)
{
    WriteResult r;
    r.ok = true;
    r.payload = std::move(payload);
    return r;
}

void WriteResult::takeText(const QString &field)
{
    if (const auto v = json::textOpt(payload.toObject(), field))
        values.insert(field, *v);
}

// False only for a value that is present but not a whole number. An absent one returns true and
// leaves `values` without the key, so callers can tell the two apart by looking there.
bool WriteResult::takeInteger(const QString &field)
{
    const records::NumberRead v = records::wholeNumberOf(payload.toObject().value(field));
    if (v.state == records::NumberRead::Read)
        values.insert(field, qint64(v.value));
    return v.state != records::NumberRead::Wrong;
}

bool WriteResult::takeNumber(const QString &field)
{
    const records::NumberRead v = records::numberOf(payload.toObject().value(field));
    if (v.state == records::NumberRead::Read)
        values.insert(field, v.value);
    return v.state != records::NumberRead::Wrong;
}

// For a write the server accepted but whose payload the caller could not use: it carries an error
// text, yet `applied` records that the change was made.
WriteResult WriteResult::unreadable(const WriteResult &read)
{
    WriteResult r = failure(WriteRule::kServer);
    r.status = read.status;
    r.applied = true;
    return r;
}

WriteResult WriteResult::failure(QString text)
{
    WriteResult r;
    r.error = std::move(text);
    return r;
}

namespace {
bool kindMatches(const QJsonValue &d, NeedData need)
{
    switch (need) {
    case NeedData::Object:
    case NeedData::ObjectOrAbsent:
        return d.isObject();
    case NeedData::List:
        return d.isArray();
    default:
        return true;
    }
}

bool dataSatisfies(const std::optional<QJsonValue> &d, NeedData need)
{
    if (need == NeedData::Nothing)
        return true;
    // Missing data passes only where the rule says it may be absent.
    if (!d)
        return need == NeedData::ObjectOrAbsent;
    return kindMatches(*d, need);
}
} // namespace

namespace {
WriteResult judgeReply(const Reply &reply, const WriteRule &rule);
}

WriteResult judgeWrite(const Reply &reply, const WriteRule &rule)
{
    // The status and the unanswered mark are set here, after judging, so that they hold for each
    // way out of judgeReply.
    WriteResult result = judgeReply(reply, rule);
    result.status = reply.status;
    result.unanswered = reply.failed;
    return result;
}

namespace {
// A success status whose answer cannot be read.
WriteResult appliedUnread()
{
    WriteResult r = WriteResult::failure(WriteRule::kServer);
    r.applied = true;
    return r;
}

// The first matching test decides, so the order matters: no answer, an early 403, an unreadable
// body, success, a late 403, then the server's own error text and finally the fallback.
WriteResult judgeReply(const Reply &reply, const WriteRule &rule)
{
    if (reply.failed) {
        if (!rule.text503.isEmpty() && reply.status == 503)
            return WriteResult::failure(rule.text503);
        // Only a timeout while sending or receiving gets this text; a timeout of another kind
        // falls to the general failure text.
        if (!rule.timeoutText.isEmpty() && reply.timedOut &&
            (reply.failure == ApiError::Kind::Send || reply.failure == ApiError::Kind::Receive))
            return WriteResult::failure(rule.timeoutText);
        return WriteResult::failure(reply.failureText(rule.network));
    }
    // With adminFirst a 403 is settled before the body is looked at; otherwise objectFirst can
    // turn a 403 without an object body into a server fault.
    if (rule.adminFirst && reply.status == 403)
        return WriteResult::failure(rule.adminText);
    const bool successStatus = rule.success.contains(reply.status);
    // An answer came, so the connection works: a body that cannot be read is the server's fault.
    if (rule.objectFirst && !reply.isObject())
        return successStatus ? appliedUnread() : WriteResult::failure(WriteRule::kServer);

    if (successStatus) {
        // A success status does not guarantee success. If the rule wants a list and "data" is an
        // object, wrongDataIsFault makes it applied but unread; without that flag it matches no
        // branch and goes on to the error handling below, as does data that `accepts` turns down.
        const auto d = reply.data();
        if (rule.data != NeedData::Nothing && !reply.isObject()) {
            // A success that must carry an object body and doesn't cannot be read.
            if (!rule.nonObjectRefused)
                return appliedUnread();
        } else if (d && rule.wrongDataIsFault && !kindMatches(*d, rule.data)) {
            return appliedUnread();
        } else if (dataSatisfies(d, rule.data) && (!rule.accepts || rule.accepts(d.value_or(QJsonValue())))) {
            // Absent data is handed on as a JSON null, the same value `accepts` was given.
            return WriteResult::success(d.value_or(QJsonValue()));
        }
    }

    if (!rule.adminText.isEmpty() && reply.status == 403)
        return WriteResult::failure(rule.adminText);
    if (reply.isObject()) {
        // {"error":"X"} shows X as it is, {"error":5} gives the server text, and a null or missing
        // "error" moves on to the next two tests.
        const QJsonValue err = reply.object().value(QStringLiteral("error"));
        if (err.isString())
            return WriteResult::failure(err.toString());
        if (!err.isUndefined() && !err.isNull())
            return WriteResult::failure(WriteRule::kServer); // an "error" that is not a text
        if (rule.bareObjectNoError)
            return WriteResult{};
        return WriteResult::failure(rule.fallback);
    }
    // From here the body is not an object. With this flag only an empty body earns the fallback;
    // stray text or other JSON is reported as the server's fault.
    if (rule.emptyBodyFallback && reply.body != Reply::Body::Absent)
        return WriteResult::failure(WriteRule::kServer);
    return WriteResult::failure(rule.fallback);
}
} // namespace

std::optional<QJsonValue> readData(const Reply &reply, bool statusTest)
{
    // The test accepts exactly 200, so a 201 yields nothing when it is on.
    if (statusTest && reply.status != 200)
        return std::nullopt;
    return reply.data();
}

QJsonArray readList(const Reply &reply, bool statusTest)
{
    const auto d = readData(reply, statusTest);
    if (!d || !d->isArray())
        return {};
    const QJsonArray list = d->toArray();
    // One element that is not an object empties the whole result: [{}, 5] gives no entries, not
    // one.
    for (const auto &v : list)
        if (!v.isObject())
            return {};
    return list;
}

QJsonObject readObject(const Reply &reply, bool statusTest)
{
    return readObjectOpt(reply, statusTest).value_or(QJsonObject());
}

std::optional<QJsonObject> readObjectOpt(const Reply &reply, bool statusTest)
{
    const auto d = readData(reply, statusTest);
    if (!d || !d->isObject())
        return std::nullopt;
    return d->toObject();
}

std::optional<double> payloadNumber(const QJsonObject &body, const QString &key, double def)
{
    // An absent number is replaced by `def`, while a present value that is no number gives none,
    // so the caller can refuse the payload.
    const records::NumberRead v = records::numberOf(body.value(key));
    switch (v.state) {
    case records::NumberRead::Absent:
        return def;
    case records::NumberRead::Read:
        return v.value;
    case records::NumberRead::Wrong:
        break;
    }
    return std::nullopt;
}

std::optional<QJsonArray> payloadList(const QJsonObject &body, const QString &key)
{
    const QJsonValue v = body.value(key);
    // Absent means an empty list; none is kept for a value that is not an array of objects.
    if (v.isUndefined() || v.isNull())
        return QJsonArray();
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray list = v.toArray();
    for (const auto &e : list)
        if (!e.isObject())
            return std::nullopt;
    return list;
}

QString utcTimestamp(const QDateTime &time)
{
    // The conversion has to precede the formatting, because the Z is merely appended: 03:00 at
    // UTC+5 becomes 22:00Z of the day before.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

QString calendarDate(const QDateTime &time)
{
    // No conversion here: the date is the one in the time's own zone and can differ from the date
    // in utcTimestamp.
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

// Items keep the order of the calls, and a repeated key is added again, not replaced.
Query &Query::add(const QString &key, const QString &value)
{
    m_items.append({key, value});
    return *this;
}

Query &Query::addIf(bool condition, const QString &key, const QString &value)
{
    if (condition)
        m_items.append({key, value});
    return *this;
}

namespace json {
QString text(const QJsonObject &o, const QString &key, const QString &def)
{
    return textOpt(o, key).value_or(def);
}

std::optional<QString> textOpt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

double number(const QJsonObject &o, const QString &key, double def)
{
    const QJsonValue v = o.value(key);
    // A numeric text ("12") is a text, not a number.
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return v.toDouble();
    return def;
}

qint64 integer(const QJsonObject &o, const QString &key, qint64 def)
{
    const double d = number(o, key, double(def));
    // The bound lies below the qint64 maximum of about 9.22e18, so the cast cannot overflow. The
    // cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (d > 9.0e18 || d < -9.0e18)
        return def;
    return qint64(d);
}

std::optional<double> numberOpt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN can serve as the mark for "not read" because number() returns only finite values from
    // the object.
    const double d = number(o, key, nan);
    if (std::isnan(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> integerOpt(const QJsonObject &o, const QString &key)
{
    const auto d = numberOpt(o, key);
    if (!d || *d > 9.0e18 || *d < -9.0e18)
        return std::nullopt;
    return qint64(*d);
}

bool flag(const QJsonObject &o, const QString &key, bool def)
{
    const QJsonValue v = o.value(key);
    return v.isBool() ? v.toBool() : def;
}

QString id(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Below 9.0e15 a double holds each whole number exactly, so 42.0 becomes "42" without a
        // fraction or exponent. Other numbers get 17 digits, enough to keep two different doubles
        // apart.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return {};
}

QString display(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        // Unlike id(), this uses the fewest digits that read back as the same double: 0.1 shows as
        // "0.1", where 17 digits would give "0.10000000000000001".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // An undefined value, such as a missing key, shows as empty, whereas a JSON null shows as the
    // word.
    default:
        return {};
    }
}
} // namespace json
