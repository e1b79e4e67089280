#pragma once

#include "backoffice/strict_json.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// One product of the catalogue list (up to tens of thousands a reply). A text
// field holding a number reads as its digits; any other kind reads as empty
// or 0.
struct ListedProduct
{
    QString id;
    QString name;
    QString article;
    QString barcode;
    QString unit;
    QString imageUrl;
    QString saleCurrencyCode;
    QString buyCurrencyCode;
    QString supplierName;
    QString groupId;
    std::optional<double> productNumber;
    double salePrice = 0;
    double available = 0;
    double minStock = 0;
    double totalStock = 0;
    double buyPrice = 0;

    static std::optional<ListedProduct> fromJson(const QJsonObject &json);
    bool operator==(const ListedProduct &) const = default;
};

// The products of a catalogue list held compactly, for lists of tens of
// thousands: each product's own texts lie side by side in one UTF-8 buffer,
// the texts most products share (unit, currencies, supplier, group) are held
// once and referred to by index, and the numbers sit inline. A product costs
// its texts' bytes and under a hundred more; at() makes one a ListedProduct.
class ListedProducts
{
public:
    enum Text { Id, Name, Article, Barcode, ImageUrl, kTexts };
    enum Shared { Unit, SaleCurrency, BuyCurrency, Supplier, GroupId, kShared };
    static constexpr size_t kFields = size_t(kTexts) + size_t(kShared);
    struct Numbers
    {
        double productNumber = 0;
        double salePrice = 0;
        double available = 0;
        double minStock = 0;
        double totalStock = 0;
        double buyPrice = 0;
        bool hasProductNumber = false;
    };
    // One product as a reader finds it: its texts in UTF-8, copied in by
    // append(). Any text the fields view may go once append() returns.
    struct Fields
    {
        std::array<std::string_view, kTexts> texts;
        std::array<std::string_view, kShared> shared;
        Numbers numbers;
    };

    ListedProducts() = default;
    // A list made by hand (a test, a few records).
    ListedProducts(const QList<ListedProduct> &products);
    ListedProducts(std::initializer_list<ListedProduct> products);

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    ListedProduct at(qsizetype i) const;
    QString text(qsizetype i, Text t) const;
    // The text into `out`, whose room is reused from call to call.
    void textInto(qsizetype i, Text t, QString &out) const;
    std::string_view utf8(qsizetype i, Text t) const;
    const QString &shared(qsizetype i, Shared s) const { return m_shared.at(sharedIndex(i, s)); }
    // An index into sharedTexts(); 0 is the empty text.
    quint32 sharedIndex(qsizetype i, Shared s) const { return m_entries.at(i).shared[s]; }
    const QList<QString> &sharedTexts() const { return m_shared; }
    const Numbers &numbers(qsizetype i) const { return m_entries.at(i).numbers; }
    // The first product with this id, or -1.
    qsizetype indexOf(QStringView id) const;

    // False, and nothing added, once the texts would pass 4 GiB.
    bool append(const Fields &fields);
    bool append(const ListedProduct &product);
    // Drops what only appending needs and hands back the spare room.
    void finish();
    void clear() { *this = ListedProducts(); }

    QList<ListedProduct> toList() const;
    friend bool operator==(const ListedProducts &a, const ListedProducts &b);

    class const_iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ListedProduct;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = ListedProduct;
        const_iterator(const ListedProducts *list, qsizetype i)
            : m_list(list)
            , m_i(i)
        {
        }
        ListedProduct operator*() const { return m_list->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator was = *this;
            ++m_i;
            return was;
        }
        bool operator==(const const_iterator &o) const { return m_i == o.m_i; }

    private:
        const ListedProducts *m_list;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    struct Entry
    {
        quint32 ends[kTexts]; // each text ends here; it starts where the one before ends
        quint32 shared[kShared];
        Numbers numbers;
    };
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    quint32 start(qsizetype i, Text t) const;
    quint32 intern(std::string_view utf8);

    QList<Entry> m_entries;
    QByteArray m_text;
    QList<QString> m_shared{QString()};
    // The shared texts by their bytes, while the list is being appended to.
    std::unordered_map<std::string, quint32, Hash, std::equal_to<>> m_sharedIndex;
};
