// The reply classifier and the read and write rules over any body and status
// (the first byte picks the status, or a fault with no answer). Each outcome is
// checked against what the rules promise, read off the reply independently:
// a read gives data only for a 200 object reply whose "data" is there; a write
// succeeds exactly when its status is one the rule accepts and the reply
// carries what the rule needs, and then has no error text; a refusal carries
// the body's "error" text, the 403 text or the fallback; a fault has its
// transport or server text; a success whose created values cannot be read
// is the server's fault.
#include "backoffice/records/record_reader.h"
#include "backoffice/reply.h"
#include "fuzz_support.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A status delivered as a reply, or a fault carrying one.
struct Answer
{
    int status;
    std::optional<ApiError::Kind> fault;
    bool timedOut = false;
};

// By the first byte modulo 16.
constexpr Answer kAnswers[] = {
    {201, {}},
    {204, {}},
    {400, {}},
    {401, {}},
    {403, {}},
    {404, {}},
    {409, {}},
    {422, {}},
    {299, {}},
    {500, ApiError::Kind::BadStatus},
    {503, ApiError::Kind::BadStatus},
    {200, {}},
    {200, ApiError::Kind::Truncated},
    {0, ApiError::Kind::Connect},
    {0, ApiError::Kind::Receive, true},
    {0, ApiError::Kind::Tls},
};

const QString kFallback = QStringLiteral("Saqlanmadi");
const QString kNetwork = QStringLiteral("Tarmoq xatosi");
const QString kAdmin = QStringLiteral("Faqat administrator");
const QString k503 = QStringLiteral("AI xizmati band");
const QString kTimeout = QStringLiteral("AI javob bermadi");

// The reply's own parts, read from the parsed body, not from Reply.
struct Body
{
    bool object = false;
    bool empty = false;                                   // nothing but blanks
    QJsonValue data = QJsonValue(QJsonValue::Undefined);  // unless an object holds a "data" not null
    QJsonValue error = QJsonValue(QJsonValue::Undefined); // the object's "error" as sent
};

Body bodyOf(const QByteArray &raw, const QJsonValue &json)
{
    Body b;
    b.empty = raw.trimmed().isEmpty();
    b.object = json.isObject();
    if (b.object) {
        const QJsonObject o = json.toObject();
        if (o.contains(QStringLiteral("data")) && !o.value(QStringLiteral("data")).isNull())
            b.data = o.value(QStringLiteral("data"));
        b.error = o.value(QStringLiteral("error"));
    }
    return b;
}

bool needMet(NeedData need, const Body &b)
{
    switch (need) {
    case NeedData::Nothing:
        return true;
    case NeedData::Present:
        return b.object && !b.data.isUndefined();
    case NeedData::Object:
        return b.data.isObject();
    case NeedData::List:
        return b.data.isArray();
    case NeedData::ObjectOrAbsent:
        return b.object && (b.data.isUndefined() || b.data.isObject());
    }
    return false;
}

// The text a write that did not succeed must carry; none where the rule
// gives no text (a refusal by a bare object, where the rule says so).
std::optional<QString> expectedText(const Answer &a, const Body &b, const WriteRule &rule, bool successStatus)
{
    if (a.fault) {
        if (!rule.text503.isEmpty() && a.status == 503)
            return rule.text503;
        if (!rule.timeoutText.isEmpty() && a.timedOut &&
            (*a.fault == ApiError::Kind::Send || *a.fault == ApiError::Kind::Receive))
            return rule.timeoutText;
        if (*a.fault == ApiError::Kind::Tls)
            return ApiError::kTlsText;
        if (*a.fault == ApiError::Kind::BadStatus || *a.fault == ApiError::Kind::Truncated)
            return ApiError::kServerText;
        return rule.network;
    }
    if (rule.adminFirst && a.status == 403)
        return rule.adminText;
    // An answer came that cannot be read: the server's fault, not the network's.
    if (rule.objectFirst && !b.object)
        return ApiError::kServerText;
    if (successStatus) {
        if (rule.data != NeedData::Nothing && !b.object && !rule.nonObjectRefused)
            return ApiError::kServerText;
        const bool wrongKind =
            (rule.data == NeedData::List && !b.data.isArray()) ||
            ((rule.data == NeedData::Object || rule.data == NeedData::ObjectOrAbsent) && !b.data.isObject());
        if (b.object && !b.data.isUndefined() && rule.wrongDataIsFault && wrongKind)
            return ApiError::kServerText;
    }
    if (!rule.adminText.isEmpty() && a.status == 403)
        return rule.adminText;
    if (b.object) {
        if (b.error.isString())
            return b.error.toString();
        if (!b.error.isUndefined() && !b.error.isNull())
            return ApiError::kServerText;
        if (rule.bareObjectNoError)
            return std::nullopt;
        return rule.fallback;
    }
    if (rule.emptyBodyFallback && !b.empty)
        return ApiError::kServerText;
    return rule.fallback;
}

void checkWrite(const Reply &reply, const Answer &a, const Body &b, const WriteRule &rule)
{
    const WriteResult r = judgeWrite(reply, rule);
    FUZZ_REQUIRE(r.status == reply.status);
    FUZZ_REQUIRE(r.unanswered == bool(a.fault));
    const bool successStatus = !a.fault && rule.success.contains(a.status);
    const bool succeeds = successStatus && !(rule.adminFirst && a.status == 403) &&
                          !(rule.objectFirst && !b.object) && needMet(rule.data, b) &&
                          (!rule.accepts || rule.accepts(b.data.isUndefined() ? QJsonValue() : b.data));
    FUZZ_REQUIRE(r.ok == succeeds);
    if (succeeds) {
        FUZZ_REQUIRE(!r.error.has_value());
        FUZZ_REQUIRE(r.payload == (b.data.isUndefined() ? QJsonValue() : b.data));
        FUZZ_REQUIRE(r.values.isEmpty());
        return;
    }
    FUZZ_REQUIRE(r.error == expectedText(a, b, rule, successStatus));
    FUZZ_REQUIRE(r.payload.isNull() && r.values.isEmpty());
}

// The number rule of the records, read afresh (fuzz_support.h).
struct Number
{
    bool wrong = false;
    std::optional<double> value;
};

Number numberIn(const QJsonValue &v)
{
    const auto read = fuzzNumber(v);
    return read ? Number{false, *read} : Number{true, {}};
}

// A success whose created values are taken as the endpoints take them: an
// id text, a whole number and an amount. A value of the wrong kind makes the
// reply unreadable: the server's fault, not the network's.
void checkCreated(const Reply &reply, const Body &b)
{
    WriteRule rule = WriteRule::of(kFallback, kNetwork).created();
    rule.data = NeedData::Object;
    WriteResult r = judgeWrite(reply, rule);
    if (!r.ok)
        return;
    const QJsonObject payload = b.data.toObject();
    r.takeText(QStringLiteral("id"));
    const bool numberRead = r.takeInteger(QStringLiteral("number"));
    const bool totalRead = r.takeNumber(QStringLiteral("total"));

    const QJsonValue id = payload.value(QStringLiteral("id"));
    FUZZ_REQUIRE(r.values.contains(QStringLiteral("id")) == id.isString());
    if (id.isString())
        FUZZ_REQUIRE(r.text(QStringLiteral("id")) == id.toString());

    const Number number = numberIn(payload.value(QStringLiteral("number")));
    // Whole numbers within 64 bits; the fraction is dropped.
    constexpr double k2to63 = 9223372036854775808.0;
    const bool numberWhole =
        number.value && std::trunc(*number.value) < k2to63 && std::trunc(*number.value) >= -k2to63;
    FUZZ_REQUIRE(numberRead == (!number.wrong && (!number.value || numberWhole)));
    FUZZ_REQUIRE(r.values.contains(QStringLiteral("number")) == numberWhole);
    if (numberWhole)
        FUZZ_REQUIRE(r.values.value(QStringLiteral("number")).toLongLong() ==
                     qint64(std::trunc(*number.value)));

    const Number total = numberIn(payload.value(QStringLiteral("total")));
    FUZZ_REQUIRE(totalRead == !total.wrong);
    FUZZ_REQUIRE(r.values.contains(QStringLiteral("total")) == total.value.has_value());
    if (total.value)
        FUZZ_REQUIRE(r.values.value(QStringLiteral("total")).toDouble() == *total.value);

    if (numberRead && totalRead)
        return;
    // The write was done: the result says so and keeps the action's key.
    const WriteResult unread = WriteResult::unreadable(r);
    FUZZ_REQUIRE(!unread.ok && unread.error == ApiError::kServerText);
    FUZZ_REQUIRE(unread.status == reply.status && unread.values.isEmpty());
    FUZZ_REQUIRE(unread.applied && unread.keepsKey());
}

void checkReads(const Reply &reply, const Answer &a, const Body &b)
{
    for (const bool statusTest : {true, false}) {
        const bool answered = !a.fault && (!statusTest || a.status == 200);
        const QJsonValue data = answered ? b.data : QJsonValue(QJsonValue::Undefined);
        const std::optional<QJsonValue> read = readData(reply, statusTest);
        FUZZ_REQUIRE(read.has_value() == !data.isUndefined());
        if (read)
            FUZZ_REQUIRE(*read == data);
        bool allObjects = data.isArray();
        for (const QJsonValue &v : data.toArray())
            allObjects = allObjects && v.isObject();
        FUZZ_REQUIRE(readList(reply, statusTest) == (allObjects ? data.toArray() : QJsonArray()));
        const std::optional<QJsonObject> object = readObjectOpt(reply, statusTest);
        FUZZ_REQUIRE(object.has_value() == data.isObject());
        if (object)
            FUZZ_REQUIRE(*object == data.toObject());
        FUZZ_REQUIRE(readObject(reply, statusTest) == data.toObject());
    }
}

// Every rule the writes use, by what their need of "data" and their
// departures from the common rule make of a reply: the high bits of the
// first byte pick the success statuses and the texts.
const std::vector<WriteRule> &rules(unsigned flags)
{
    static const std::vector<std::vector<WriteRule>> all = [] {
        std::vector<std::vector<WriteRule>> out(16);
        for (unsigned f = 0; f < 16; ++f) {
            for (NeedData need : {NeedData::Nothing, NeedData::Present, NeedData::Object, NeedData::List,
                                  NeedData::ObjectOrAbsent}) {
                for (unsigned departures = 0; departures < 64; ++departures) {
                    WriteRule rule = WriteRule::of(kFallback, kNetwork);
                    if (f & 1)
                        rule.created();
                    if (f & 2)
                        rule.success = {200, 204};
                    if (f & 4) {
                        rule.adminText = kAdmin;
                        rule.adminFirst = departures & 32;
                    }
                    if (f & 8) {
                        rule.text503 = k503;
                        rule.timeoutText = kTimeout;
                        // Some writes refuse a created record without its name.
                        rule.accepts = [](const QJsonValue &d) {
                            return d.toObject().value(QStringLiteral("name")).isString();
                        };
                    }
                    rule.data = need;
                    rule.objectFirst = departures & 1;
                    rule.emptyBodyFallback = departures & 2;
                    rule.bareObjectNoError = departures & 4;
                    rule.wrongDataIsFault = departures & 8;
                    rule.nonObjectRefused = departures & 16;
                    out[f].push_back(rule);
                }
            }
        }
        return out;
    }();
    return all[flags & 15];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An input that opens as a JSON body does is a 200 reply under the first
    // rules; any other byte picks the answer, a second one the rules, and the
    // rest is the body.
    size_t skip = 0;
    unsigned answer = 11;
    unsigned flags = 0;
    if (size > 0 && (data[0] == 0 || !std::strchr("{[ \t\r\n", data[0]))) {
        answer = data[0] % std::size(kAnswers);
        flags = size > 1 ? data[1] : 0;
        skip = std::min<size_t>(size, 2);
    }
    const Answer &a = kAnswers[answer];
    const QByteArray raw = fuzzBytes(data + skip, size - skip);
    const QJsonValue json = fuzzJson(raw);
    Reply reply;
    if (a.fault) {
        reply = Reply::of(ApiError(*a.fault, a.status, QStringLiteral("x"), a.timedOut));
    } else {
        ApiResponse response;
        response.status = a.status;
        response.raw = raw;
        response.json = json;
        reply = Reply::of(response);
    }
    // A fault has no body.
    const Body b = a.fault ? Body{false, true} : bodyOf(raw, json);

    FUZZ_REQUIRE(reply.failed == bool(a.fault) && reply.status == a.status);
    FUZZ_REQUIRE(reply.isObject() == b.object);
    FUZZ_REQUIRE(reply.data().has_value() == !b.data.isUndefined());
    checkReads(reply, a, b);
    checkCreated(reply, b);

    for (const WriteRule &rule : rules(flags))
        checkWrite(reply, a, b, rule);
    return 0;
}
