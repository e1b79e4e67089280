// The products list read by the fast reader alone against the same reply
// read as a document: the fast reader declines no input (a decline is a
// finding; the count is printed at exit), and any input on which the two
// disagree is a finding.
#include "backoffice/products_list_reader.h"
#include "fuzz_support.h"

namespace {

FuzzCount declines("the fast reader declined");

void same(const ProductsList &a, const ProductsList &b)
{
    FUZZ_REQUIRE(a.products.size() == b.products.size());
    FUZZ_REQUIRE(a.products == b.products);
    FUZZ_REQUIRE(a.products.toList() == b.products.toList());
    FUZZ_REQUIRE(a.stockValue == b.stockValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    const std::optional<ProductsList> fast = readProductsListFast(body);
    declines.count(!fast);
    FUZZ_REQUIRE(fast.has_value());
    const ProductsList document = readProductsListDocument(body);
    same(*fast, document);
    return 0;
}
