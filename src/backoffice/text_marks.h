#pragma once

#include <QString>
#include <string_view>

// A catalogue text never opens with a byte-order mark, however the reply
// wrote it (raw or "\ufeff", once or more): a spreadsheet export leaves one
// before a name, the document parser drops a raw one and keeps an escaped
// one, and the local database drops one when it reads a text back. Every
// reader of the catalogue and of the products list drops them all, so the
// list and the offline catalogue hold the same text; a mark inside a text,
// and every other format character, stays as sent.
inline constexpr std::string_view kByteOrderMarkUtf8 = "\xEF\xBB\xBF";

inline std::string_view withoutOpeningMarks(std::string_view text)
{
    while (text.substr(0, kByteOrderMarkUtf8.size()) == kByteOrderMarkUtf8)
        text.remove_prefix(kByteOrderMarkUtf8.size());
    return text;
}

inline void dropOpeningMarks(QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QChar(0xFEFF))
        ++n;
    if (n > 0)
        text.remove(0, n);
}
