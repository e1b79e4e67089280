// The catalogue's fast reader alone against the document parser it stands
// in for: it declines no input (a decline is a finding; the count is printed
// at exit), and any input on which they disagree (refused by one, or other
// rows) is a finding. Both with and without room after the body, which the
// reader pads for; without it through the reader with its fallback.
#include "backoffice/catalog_reader.h"
#include "backoffice/catalog_rows.h"
#include "backoffice/text_marks.h"
#include "fuzz_support.h"

#include <QLoggingCategory>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Row
{
    std::string id, name, unit, currency;
    std::optional<std::string> article, barcode, imageUrl, groupId, groupName;
    std::optional<int64_t> productNumber;
    double salePrice = 0, retailPrice = 0, available = 0;
    bool operator==(const Row &) const = default;
};

std::string own(std::string_view v)
{
    return std::string(v);
}
std::optional<std::string> own(const std::optional<std::string_view> &v)
{
    return v ? std::optional<std::string>(std::string(*v)) : std::nullopt;
}
// As stored: through UTF-8, where a lone surrogate becomes '?', without the
// byte-order marks that open it (the document parser keeps escaped ones).
std::string own(QString v)
{
    dropOpeningMarks(v);
    return v.toStdString();
}
std::optional<std::string> own(const std::optional<QString> &v)
{
    return v ? std::optional<std::string>(own(*v)) : std::nullopt;
}

class Collect final : public ProductWriter
{
public:
    std::vector<Row> rows;
    void add(const ProductText &t) override
    {
        rows.push_back({own(t.id), own(t.name), own(t.unit), own(t.currency), own(t.article), own(t.barcode),
                        own(t.imageUrl), own(t.groupId), own(t.groupName), t.productNumber, t.salePrice,
                        t.retailPrice, t.available});
    }
    void clear() override { rows.clear(); }
};

FuzzCount declines("the fast reader declined");

bool same(double a, double b)
{
    return a == b || (a != a && b != b);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader logs each reply it reads the slow way; here that is most.
    QLoggingCategory::setFilterRules(QStringLiteral("dorvexa.catalogue.info=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    const auto reference = catalogRows(body, QStringLiteral("P"));
    Collect collect;
    QByteArray padded = body;
    padForReading(padded);
    const std::optional<bool> fast = readCatalogueFast(padded, collect);
    declines.count(!fast);
    FUZZ_REQUIRE(fast.has_value());
    const bool read = *fast;
    // Also straight from the unpadded bytes: the reader pads for itself.
    Collect unpadded;
    FUZZ_REQUIRE(readCatalogue(body, unpadded) == read);
    FUZZ_REQUIRE(read == reference.has_value());
    if (!read)
        return 0;
    FUZZ_REQUIRE(collect.rows.size() == size_t(reference->size()));
    FUZZ_REQUIRE(unpadded.rows.size() == collect.rows.size());
    for (size_t i = 0; i < collect.rows.size(); ++i) {
        const ProductsCompanion &c = reference->at(qsizetype(i));
        const Row &r = collect.rows[i];
        FUZZ_REQUIRE(r.id == own(c.id.value()) && r.name == own(c.name.value()));
        FUZZ_REQUIRE(r.unit == own(c.unit.value()) && r.currency == own(c.currency.value()));
        FUZZ_REQUIRE(r.article == own(c.article.value()) && r.barcode == own(c.barcode.value()));
        FUZZ_REQUIRE(r.imageUrl == own(c.imageUrl.value()) && r.groupId == own(c.groupId.value()));
        FUZZ_REQUIRE(r.groupName == own(c.groupName.value()));
        FUZZ_REQUIRE(r.productNumber == c.productNumber.value());
        FUZZ_REQUIRE(same(r.salePrice, c.salePrice.value()) && same(r.retailPrice, c.retailPrice.value()));
        FUZZ_REQUIRE(same(r.available, c.available.value()));
        FUZZ_REQUIRE(r == unpadded.rows[i]);
    }
    return 0;
}
