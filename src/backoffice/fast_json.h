#pragma once

// Small readers over simdjson's on-demand values shared by the large-reply
// readers. Each assumes the whole body already passed the grammar
// (catalogueWellFormed), so a closing quote is always there.

#include <simdjson.h>
#include <string_view>

namespace fastjson {

namespace sj = simdjson::ondemand;

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A key, from the body itself unless it holds an escape.
inline bool keyOf(sj::field &field, std::string_view &key)
{
    const char *raw = field.key().raw();
    const char *end = raw;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(raw, size_t(end - raw));
        return true;
    }
    return !field.unescaped_key().get(key);
}

inline std::string_view trimmedToken(sj::value &value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && isBlank(token.back()))
        token.remove_suffix(1);
    return token;
}

// A text, from the body itself unless it holds an escape.
inline bool textOf(sj::value &value, std::string_view &text)
{
    const std::string_view token = trimmedToken(value);
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"' &&
        token.find('\\') == std::string_view::npos) {
        text = token.substr(1, token.size() - 2);
        return true;
    }
    return !value.get_string().get(text);
}

} // namespace fastjson
