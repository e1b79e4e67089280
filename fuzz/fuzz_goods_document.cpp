// The goods document's reader against its writer: whatever the reader takes
// (the body, or its "data"), written, read back and written again gives the
// same bytes, for a new document and for a stored one.
#include "backoffice/records/goods_document.h"
#include "fuzz_support.h"

namespace {

void roundTrip(GoodsDocument doc)
{
    const QByteArray first = doc.toJson().toJson();
    const QJsonValue parsed = fuzzJson(first);
    FUZZ_REQUIRE(parsed.isObject());
    std::optional<GoodsDocument> back = GoodsDocument::fromJson(parsed.toObject());
    FUZZ_REQUIRE(back.has_value());
    // The body carries no id: the stored one is the caller's.
    back->id = doc.id;
    FUZZ_REQUIRE(back->toJson().toJson() == first);
    FUZZ_REQUIRE(back->keyContent() == doc.keyContent());
}

void check(const QJsonValue &value)
{
    const std::optional<GoodsDocument> doc = GoodsDocument::fromJson(value.toObject());
    if (!doc)
        return;
    roundTrip(*doc);
    GoodsDocument created = *doc;
    created.id.clear();
    roundTrip(created);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonValue json = fuzzJson(fuzzBytes(data, size));
    check(json);
    check(json.toObject().value(QStringLiteral("data")));
    return 0;
}
