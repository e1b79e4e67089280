#pragma once

#include "core/api_client.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariantMap>
#include <functional>
#include <optional>

// How the back office answered, reduced to what the read and write rules look at.
struct Reply
{
    enum class Body { Absent, Object, OtherJson, Text };

    bool failed = false; // transport fault or status >= 500
    ApiError::Kind failure = ApiError::Kind::Other;
    bool timedOut = false; // the fault was a phase running out of time
    int status = 0;        // the reply's status, also for a >= 500 failure
    Body body = Body::Absent;
    QJsonValue json = QJsonValue(QJsonValue::Undefined);
    QByteArray raw;
    BodyStore rawStore; // holds `raw` when it was read in place

    static Reply of(const ApiResponse &response);
    static Reply of(const ApiError &error);

    // The text of a failed reply: the certificate text, the server text for
    // a server that failed (500 and above, a cut reply), else `network`.
    QString failureText(const QString &network) const;

    bool isObject() const { return body == Body::Object; }
    QJsonObject object() const { return json.toObject(); }
    // The "data" member when the body is an object and it is present and not null.
    std::optional<QJsonValue> data() const;
};

// The record every write returns: an error text (none on success) and either
// the ok flag or the values the server created, by their field names.
struct WriteResult
{
    Q_GADGET
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString error READ errorText)
    Q_PROPERTY(bool hasError READ hasError)
    Q_PROPERTY(QVariantMap values MEMBER values)
public:
    std::optional<QString> error;
    bool ok = false;
    QVariantMap values; // id, number, total, ... as the operation reads them
    QJsonValue payload; // the reply's "data" on success
    QByteArray body;    // the reply as written, where an operation keeps it
    // The status of the reply; 0 when none came.
    int status = 0;
    // No answer below 500 came: the server may or may not have applied the
    // write, so trying again must carry the same key.
    bool unanswered = false;
    // A success status came but the answer cannot be read: the server did
    // the write, so trying again must carry the same key (the server then
    // replays its answer instead of doing the write twice).
    bool applied = false;

    // Trying again is the same action and keeps its key.
    bool keepsKey() const { return unanswered || applied; }
    QString errorText() const { return error.value_or(QString()); }
    bool hasError() const { return error.has_value(); }
    QString text(const QString &field) const { return values.value(field).toString(); }

    // Created values copied from the payload object into `values`, each only
    // when the payload holds it: a text, an integer (fraction dropped), a double.
    // A number is read as records read one; false when the value is not a
    // number, and the reply then cannot be read (see unreadable()).
    void takeText(const QString &field);
    bool takeInteger(const QString &field);
    bool takeNumber(const QString &field);
    // A success whose created values cannot be read: the server did the
    // write, so this is the server's fault (kServer), and it keeps the key.
    static WriteResult unreadable(const WriteResult &read);

    static WriteResult success(QJsonValue payload = {});
    static WriteResult failure(QString text);
};
Q_DECLARE_METATYPE(WriteResult)

// What a write needs of a successful reply.
enum class NeedData { Nothing, Present, Object, List, ObjectOrAbsent };

// One write's rule: which statuses succeed, what the reply must carry, and the
// texts for a refusal and for a failure, with the departures some operations
// make from the common rule. A failure is told by its cause: no answer (no
// connection, a time-out) gives the rule's network text; a server that failed
// (500 and above, a page that is not the API's, a cut or unreadable reply)
// gives kServer, so nobody goes to check a connection that works. A success
// status whose answer cannot be read is the server's fault too, and the write
// was done: the result keeps its key (WriteResult::applied).
struct WriteRule
{
    static inline const QString kNetwork = QStringLiteral("Tarmoq xatosi — internet kerak");
    static inline const QString kNetworkShort = QStringLiteral("Tarmoq xatosi");
    static inline const QString kServer = ApiError::kServerText;

    QString fallback;
    QString network = kNetwork;
    QList<int> success{200};
    NeedData data = NeedData::Nothing;
    QString adminText;              // refusal with status 403
    bool adminFirst = false;        // 403 is judged before anything else
    bool objectFirst = false;       // a body that is not an object is a failure
    bool emptyBodyFallback = false; // refused: empty body -> fallback, other non-object -> server
    bool bareObjectNoError = false; // refused: object without "error" -> no text
    QString text503;                // a failure carrying status 503
    QString timeoutText;            // a send or receive time-out
    bool wrongDataIsFault = false;  // success status: a "data" of the wrong kind cannot be read
    bool nonObjectRefused = false;  // success status: a body that is not an object is a refusal
    // A further test of a successful "data" (none when absent); false makes the reply a refusal.
    std::function<bool(const QJsonValue &data)> accepts;

    static WriteRule of(QString fallback, QString network = kNetwork)
    {
        WriteRule r;
        r.fallback = std::move(fallback);
        r.network = std::move(network);
        return r;
    }
    WriteRule &created()
    {
        success = {200, 201};
        return *this;
    }
    // The goods documents' writes: the body is read as an object before
    // anything else, and a "data" that cannot be read is a failure of the
    // server, not a refusal.
    static WriteRule document(QString fallback, QString adminText = QStringLiteral("Ruxsat yo'q"))
    {
        WriteRule r = of(std::move(fallback));
        r.created();
        r.data = NeedData::Object;
        r.wrongDataIsFault = true;
        r.objectFirst = true;
        r.adminText = std::move(adminText);
        return r;
    }
};

WriteResult judgeWrite(const Reply &reply, const WriteRule &rule);

// Reads: the payload of a 200 reply, or the empty value.
std::optional<QJsonValue> readData(const Reply &reply, bool statusTest = true);
QJsonArray readList(const Reply &reply, bool statusTest = true);    // a list of objects, else empty
QJsonObject readObject(const Reply &reply, bool statusTest = true); // an object, else empty
std::optional<QJsonObject> readObjectOpt(const Reply &reply, bool statusTest = true);
// Payload members of a reply object ("data" itself, "total", "items", ...):
// absent or null gives the default; another kind gives none, and the read
// then gives its empty value. A number is read as records read one.
std::optional<double> payloadNumber(const QJsonObject &body, const QString &key, double def = 0);
std::optional<QJsonArray> payloadList(const QJsonObject &body, const QString &key); // objects only

// Range bounds as the back office reads them: a UTC timestamp with
// milliseconds ("2024-01-31T19:00:00.000Z"), or the calendar date of the time
// as given, without conversion ("2024-03-05").
QString utcTimestamp(const QDateTime &time);
QString calendarDate(const QDateTime &time);

// Query keys in the order given, each only when its condition holds.
class Query
{
public:
    Query &add(const QString &key, const QString &value);
    Query &add(const QString &key, qint64 value) { return add(key, QString::number(value)); }
    Query &addIf(bool condition, const QString &key, const QString &value);
    Query &addNonEmpty(const QString &key, const QString &value)
    {
        return addIf(!value.isEmpty(), key, value);
    }
    Query &addOpt(const QString &key, const std::optional<QString> &value)
    {
        return addIf(value.has_value(), key, value.value_or(QString()));
    }
    operator QueryItems() const { return m_items; }
    const QueryItems &items() const { return m_items; }

private:
    QueryItems m_items;
};

// Field readers for server JSON that never fail: a value of another kind,
// a numeric text ("12") included, gives the default. The records read their
// numbers by records::numberOf instead, which refuses a value of another kind.
namespace json {
QString text(const QJsonObject &o, const QString &key, const QString &def = {});
std::optional<QString> textOpt(const QJsonObject &o, const QString &key);
double number(const QJsonObject &o, const QString &key, double def = 0);
qint64 integer(const QJsonObject &o, const QString &key, qint64 def = 0);
// None when the key is absent, null or not a number.
std::optional<double> numberOpt(const QJsonObject &o, const QString &key);
std::optional<qint64> integerOpt(const QJsonObject &o, const QString &key);
bool flag(const QJsonObject &o, const QString &key, bool def = false);
// Ids arrive as texts or numbers; both become text.
QString id(const QJsonValue &v);
// Any value as a line of text: texts as they are, numbers and flags in words,
// objects and lists as compact JSON, null as "null"; empty when absent.
QString display(const QJsonValue &v);
} // namespace json
