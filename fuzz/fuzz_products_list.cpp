// The products list read straight into records against the same reply read
// as a document: any input on which they disagree is a finding.
#include "backoffice/products_list_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = fuzzBytes(data, size);
    const ProductsList fast = readProductsList(body);
    const ProductsList document = readProductsListDocument(body);
    FUZZ_REQUIRE(fast.products.size() == document.products.size());
    FUZZ_REQUIRE(fast.products == document.products);
    FUZZ_REQUIRE(fast.products.toList() == document.products.toList());
    FUZZ_REQUIRE(fast.stockValue == document.stockValue);
    return 0;
}
