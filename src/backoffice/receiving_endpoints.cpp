/*
 * Sends the requests for receivings, legal entities and the invoice photo scan, and turns the
 * replies into records, write results or a draft. Reads hand the awaited reply to a reader;
 * create, update and delete pass a WriteRule with the request, which sets the failure text and
 * what the reply's data may be. The two functions in replies work on a Reply alone, so judging an
 * answer is kept apart from sending the request. The scan is the one write posted without its
 * rule: receivingScan applies it to the reply afterwards.
 */
#include "backoffice/receiving_endpoints.h"

#include "backoffice/records/record_reader.h"
#include "backoffice/upload_files.h"

#include <algorithm>

namespace {

// The created receiving's id, number and total; a number or total of
// another kind makes the reply unreadable.
WriteResult withReceivingValues(WriteResult r)
{
    // A failed result goes back untouched, so its own error text is kept and not replaced by the
    // unreadable one.
    if (!r.ok)
        return r;
    // The outcome for the id is not checked, unlike number and total below, so it alone does not
    // turn a saved receiving into an unreadable reply.
    r.takeText(QStringLiteral("id"));
    if (!r.takeInteger(QStringLiteral("number")) || !r.takeNumber(QStringLiteral("total")))
        return WriteResult::unreadable(r);
    return r;
}

// Shared by scanReceiving, which needs its network text before anything is sent, and
// receivingScan, which judges the answer by it.
WriteRule scanRule()
{
    WriteRule rule = WriteRule::of(QStringLiteral("Hujjat o'qilmadi"));
    rule.data = NeedData::Object;
    rule.wrongDataIsFault = true;
    rule.timeoutText = QStringLiteral("AI javob bermadi (juda uzoq). Qayta urinib ko'ring.");
    return rule;
}
} // namespace

ReceivingScan replies::receivingScan(const Reply &reply)
{
    const WriteRule rule = scanRule();
    const WriteResult result = judgeWrite(reply, rule);
    ReceivingScan scan;
    if (result.ok) {
        // The rule asks for an object because toObject() makes an empty one of any other kind,
        // which would pass for a blank draft.
        scan.draft = ReceivingDraft::fromJson(result.payload.toObject());
        return scan;
    }
    // The fallback covers a failure that brought no text of its own.
    scan.error = result.error.value_or(rule.fallback);
    scan.timedOut = reply.timedOut;
    return scan;
}

QCoro::Task<QList<LegalEntity>> ReceivingEndpoints::loadLegalEntities()
{
    co_return records::readListOf<LegalEntity>(co_await frame().get(QStringLiteral("/api/legal-entities")));
}

QCoro::Task<records::ListRead<LegalEntity>> ReceivingEndpoints::readLegalEntities()
{
    co_return records::readListRead<LegalEntity>(co_await frame().get(QStringLiteral("/api/legal-entities")));
}

QCoro::Task<records::ListRead<ReceivingBrief>>
ReceivingEndpoints::loadReceivings(std::optional<QString> search)
{
    // An absent search and one of blanks both end up empty here and are left out of the query; "
    // ab " is sent as "ab".
    const QString trimmed = search.value_or(QString()).trimmed();
    const QueryItems query = Query().addNonEmpty(QStringLiteral("search"), trimmed);
    co_return records::readListRead<ReceivingBrief>(
        co_await frame().get(QStringLiteral("/api/receivings"), query));
}

QCoro::Task<qint64> ReceivingEndpoints::nextReceivingNumber()
{
    // An empty list and a failed read both give 1 here; a caller that must tell them apart uses
    // readNextReceivingNumber.
    co_return (co_await readNextReceivingNumber()).value_or(1);
}

std::optional<qint64> replies::nextReceivingNumber(const Reply &reply)
{
    // The raw data is kept beside the list so that their sizes can be compared: a shorter list
    // means an element was left out, and its number could be the largest.
    const std::optional<QJsonValue> data = readData(reply);
    // Read loosely: a row the list screen would refuse still holds a number in use.
    const QJsonArray list = readList(reply);
    // No list, or an element that is no object: nothing is known of the numbers.
    if (!data || !data->isArray() || list.size() != data->toArray().size())
        return std::nullopt;
    // Starting at 0 makes an empty list propose 1; rows numbered 3 and 17 and one without a number
    // propose 18.
    qint64 largest = 0;
    for (const auto &v : list) {
        // A number that is absent or unreadable counts as 0.
        largest = std::max(largest, json::integerOpt(v.toObject(), QStringLiteral("number")).value_or(0));
    }
    return largest + 1;
}

QCoro::Task<std::optional<qint64>> ReceivingEndpoints::readNextReceivingNumber()
{
    // Asked without a search, since a filtered list could miss the largest number.
    const Reply reply = co_await frame().get(QStringLiteral("/api/receivings"));
    co_return replies::nextReceivingNumber(reply);
}

QCoro::Task<std::optional<GoodsDocument>> ReceivingEndpoints::loadReceiving(QString id)
{
    const Reply reply = co_await frame().get(QStringLiteral("/api/receivings/") + RepositoryFrame::seg(id));
    co_return records::readOneOf<GoodsDocument>(reply, false);
}

QCoro::Task<WriteResult> ReceivingEndpoints::createReceiving(GoodsDocument document, ActionKey key)
{
    // The document is this coroutine's own copy, so the caller's keeps its id. Clearing has to
    // come before toJson, which builds the body.
    document.id.clear();
    const OrderedJson body = document.toJson();
    WriteRule rule =
        WriteRule::document(QStringLiteral("Kirim saqlanmadi"), QStringLiteral("Kirim faqat administrator uchun"));
    rule.success = {201};
    WriteResult r = co_await frame().post(QStringLiteral("/api/receivings"), body, rule, key);
    co_return withReceivingValues(r);
}

QCoro::Task<WriteResult> ReceivingEndpoints::updateReceiving(GoodsDocument document, ActionKey key)
{
    const OrderedJson body = document.toJson();
    WriteRule rule;
    rule.fallback = QStringLiteral("Saqlanmadi");
    // Unlike the scan, a save may be answered without data; only data of another kind is wrong.
    rule.data = NeedData::ObjectOrAbsent;
    rule.wrongDataIsFault = true;
    rule.emptyBodyFallback = true;
    // The id selects the receiving to save over, so it is kept here where createReceiving clears
    // it.
    const QString path = QStringLiteral("/api/receivings/") + RepositoryFrame::seg(document.id);
    WriteResult r = co_await frame().put(path, body, rule, key);
    co_return withReceivingValues(r);
}

QCoro::Task<WriteResult> ReceivingEndpoints::deleteReceiving(QString id, ActionKey key)
{
    WriteRule rule;
    rule.fallback = QStringLiteral("O'chirilmadi");
    rule.emptyBodyFallback = true;
    const QString path = QStringLiteral("/api/receivings/") + RepositoryFrame::seg(id);
    co_return co_await frame().del(path, rule, key);
}

QCoro::Task<ReceivingScan> ReceivingEndpoints::scanReceiving(QStringList paths, ActionKey key,
                                                             std::chrono::milliseconds receiveTimeout)
{
    ReceivingScan scan;
    if (paths.isEmpty()) {
        scan.error = QStringLiteral("Rasm yo'q");
        co_return scan;
    }
    const WriteRule rule = scanRule();
    OrderedJson images = OrderedJson::array();
    for (const QString &path : paths) {
        // One photo that cannot be read ends the scan before any request, so a draft is not made
        // from part of an invoice.
        std::optional<OrderedJson> image = base64Image(path);
        if (!image) {
            scan.error = rule.network;
            co_return scan;
        }
        // Moved, not copied: base64 writes 3 bytes as 4 characters, so a 3 MB photo is already 4
        // MB of text.
        images.append(std::move(*image));
    }
    RequestOptions options = RepositoryFrame::aiOptions();
    // Only the wait for the answer is replaced; the other AI options stay as given.
    options.receiveTimeout = receiveTimeout;
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("images"), std::move(images));
    const Reply r =
        co_await frame().post(QStringLiteral("/api/assistant/scan-receiving"), body, key, options);
    co_return replies::receivingScan(r);
}
