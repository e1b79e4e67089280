#pragma once

// Small readers over simdjson's on-demand values shared by the large-reply
// readers. Each assumes the bytes it reads already passed the grammar
// (catalogueWellFormed, or OutlinedGrammar for an element), so a closing
// quote is always there.

#include "backoffice/json_grammar.h"
#include "backoffice/text_marks.h"

#include <simdjson.h>
#include <string>
#include <string_view>

namespace fastjson {

namespace sj = simdjson::ondemand;

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A key, from the body itself unless it holds an escape; one the fast
// parser does not unescape (a lone surrogate, a byte JSON names no escape
// for) is read as the document parser reads it, into `own`.
inline bool keyOf(sj::field &field, std::string_view &key, std::string &own)
{
    const char *raw = field.key().raw();
    const char *end = raw;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(raw, size_t(end - raw));
        return true;
    }
    if (!field.unescaped_key().get(key))
        return true;
    own.clear();
    unescapeText(std::string_view(raw, rawTextLength(raw)), own, LoneSurrogate::Kept);
    key = own;
    return true;
}

inline std::string_view trimmedToken(sj::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && isBlank(token.back()))
        token.remove_suffix(1);
    return token;
}

// A body may open with a byte-order mark, which the document parser skips.
inline size_t markLength(const char *body, size_t size)
{
    return size > kByteOrderMarkUtf8.size() &&
                   std::string_view(body, kByteOrderMarkUtf8.size()) == kByteOrderMarkUtf8
               ? kByteOrderMarkUtf8.size()
               : 0;
}

// A text, from the body itself unless it holds an escape, without the
// byte-order marks that open it (text_marks.h). Escapes the fast parser
// refuses are read as the document parser reads them, into `own`.
inline bool textOf(sj::value &value, std::string_view &text, std::string &own, LoneSurrogate lone)
{
    const std::string_view token = trimmedToken(value);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"' &&
        token.find('\\') == std::string_view::npos) {
        text = withoutOpeningMarks(token.substr(1, token.size() - 2));
        return true;
    }
    if (value.get_string().get(text)) {
        if (token.size() < 2 || token.front() != '"' || token.back() != '"')
            return false;
        own.clear();
        unescapeText(token.substr(1, token.size() - 2), own, lone);
        text = own;
    }
    text = withoutOpeningMarks(text);
    return true;
}

} // namespace fastjson
