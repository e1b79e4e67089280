// Every step from a back-office reply to the typed records an endpoint hands
// its screen, held to a reference reading of the same bytes. The first byte
// picks the entry of the table (its low seven bits) and the status (its top
// bit: 200, or else 404, or no answer at all when the body is empty); the
// rest is the body, decoded by the HTTP client's own decoder. Each entry
// compares the app's records field by field with the reference's reading
// (fuzz/reference): a record the reference refuses must be refused, one it
// reads must carry the same texts and numbers.
#include "fuzz_support.h"
#include "reference/entries.h"

namespace {
const QList<ref::Entry> &table()
{
    static const QList<ref::Entry> entries = [] {
        QList<ref::Entry> all;
        all << ref::moneyEntries() << ref::goodsEntries() << ref::peopleEntries() << ref::salesEntries()
            << ref::chatEntries() << ref::photoEntries();
        return all;
    }();
    return entries;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QList<ref::Entry> &entries = table();
    const ref::Entry &entry = entries.at((data[0] & 0x7f) % entries.size());
    const bool other = data[0] & 0x80;
    const ref::Input in = ref::inputOf(other ? 404 : 200, other && size == 1, fuzzBytes(data + 1, size - 1));
    ref::Check check(entry.name);
    // The body the app decoded is the object the reference read.
    check.same("body is an object", in.reply.isObject(), in.object.has_value());
    check.require(!in.object || in.reply.object() == *in.object, "the body's object");
    entry.run(in, check);
    return 0;
}
