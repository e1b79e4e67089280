#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One product row as UTF-8 text that lives elsewhere (a parsed reply), so a
// bulk write of a large catalogue builds no string of its own.
struct ProductText
{
    std::string_view id;
    std::string_view name;
    std::optional<int64_t> productNumber;
    std::optional<std::string_view> article;
    std::optional<std::string_view> barcode;
    std::string_view unit;
    std::optional<std::string_view> imageUrl;
    double salePrice = 0;
    double retailPrice = 0;
    double available = 0;
    std::string_view currency;
    std::optional<std::string_view> groupId;
    std::optional<std::string_view> groupName;
};

// Receives the rows of one catalogue write, on the database's thread.
class ProductWriter
{
public:
    virtual ~ProductWriter() = default;
    virtual void add(const ProductText &row) = 0;
    // Drops every row of the point, those added so far included.
    virtual void clear() = 0;
    // The text of the rows added so far may go once this returns: a writer
    // that holds rows back writes them first.
    virtual void flush() {}
};
