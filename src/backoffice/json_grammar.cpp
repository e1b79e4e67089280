#include "backoffice/json_grammar.h"

#include "backoffice/fast_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Named, not anonymous: a unity batch may hold the catalogue reader too.
namespace jsongrammar {
namespace {

// QJsonDocument's limit.
constexpr size_t kMaxDepth = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

using fastjson::isBlank;

// One UTF-8 character that QString::fromUtf8 takes without replacing it:
// shortest form, no surrogate, at most U+10FFFF.
bool utf8Char(const char *&p, const char *end)
{
    const auto b = uchar(*p++);
    if (b < 0x80)
        return true;
    int more = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (b <= 0xc1)
        return false;
    if (b < 0xe0) {
        more = 1;
        c = b & 0x1f;
        least = 0x80;
    } else if (b < 0xf0) {
        more = 2;
        c = b & 0x0f;
        least = 0x800;
    } else if (b < 0xf5) {
        more = 3;
        c = b & 0x07;
        least = 0x10000;
    } else {
        return false;
    }
    if (end - p < more)
        return false;
    for (int i = 0; i < more; ++i) {
        const auto n = uchar(*p++);
        if ((n & 0xc0) != 0x80)
            return false;
        c = (c << 6) | (n & 0x3f);
    }
    return c >= least && (c < 0xd800 || c > 0xdfff) && c <= 0x10ffff;
}

// The body checked by the rules QJsonDocument reads by, without recursion,
// so that both readers refuse the same bodies: at most 1024 levels, raw
// control characters and unknown escapes in texts taken, a number as the
// characters it allows (".5" and "1." among them).
class Grammar
{
public:
    Grammar(const char *p, const char *end)
        : m_p(p)
        , m_end(end)
    {
    }

    bool check()
    {
        m_p += fastjson::markLength(m_p, size_t(m_end - m_p));
        const char first = token();
        if ((first != '[' && first != '{') || !open(first))
            return false;
        bool opened = true;
        while (!m_stack.empty()) {
            int next = 0;
            if (m_stack.back() == '[') {
                if (opened) {
                    if (!blanks())
                        return false;
                    if (*m_p == ']') {
                        ++m_p;
                        m_stack.pop_back();
                        opened = false;
                        continue;
                    }
                } else {
                    const char t = token();
                    if (t == ']') {
                        m_stack.pop_back();
                        continue;
                    }
                    if (t != ',')
                        return false;
                }
                if (!blanks())
                    return false;
                next = value();
            } else {
                char t = token();
                if (opened && t == '}') {
                    m_stack.pop_back();
                    opened = false;
                    continue;
                }
                if (!opened) {
                    if (t == '}') {
                        m_stack.pop_back();
                        continue;
                    }
                    if (t != ',')
                        return false;
                    t = token();
                }
                if (t != '"' || !text() || token() != ':' || !blanks())
                    return false;
                next = value();
            }
            if (next < 0)
                return false;
            opened = next > 0;
        }
        blanks();
        return m_p == m_end;
    }

private:
    bool blanks()
    {
        while (m_p < m_end && isBlank(*m_p))
            ++m_p;
        return m_p < m_end;
    }

    // The next structural character, taken; 0 for anything else.
    char token()
    {
        if (!blanks())
            return 0;
        const char c = *m_p++;
        return std::strchr("[]{}:,\"", c) && c ? c : 0;
    }

    bool open(char kind)
    {
        if (m_stack.size() >= kMaxDepth)
            return false;
        m_stack.push_back(kind);
        return true;
    }

    bool literal(std::string_view word)
    {
        if (size_t(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word)
            return false;
        m_p += word.size();
        return true;
    }

    // -1 broken, 0 a whole value read, 1 a list or object opened.
    int value()
    {
        switch (*m_p) {
        case 'n':
            return literal("null") ? 0 : -1;
        case 't':
            return literal("true") ? 0 : -1;
        case 'f':
            return literal("false") ? 0 : -1;
        case '"':
            ++m_p;
            return text() ? 0 : -1;
        case '[':
        case '{':
            return open(*m_p++) ? 1 : -1;
        case ',':
        case ']':
        case '}':
            return -1;
        default:
            return number() ? 0 : -1;
        }
    }

    // After the opening quote, up to and past the closing one.
    bool text()
    {
        while (m_p < m_end && *m_p != '"') {
            if (*m_p != '\\') {
                if (!utf8Char(m_p, m_end))
                    return false;
                continue;
            }
            if (++m_p >= m_end)
                return false;
            if (*m_p++ != 'u')
                continue; // any other byte stands for itself
            if (m_end - m_p < 4)
                return false;
            for (int i = 0; i < 4; ++i, ++m_p)
                if (!isHex(*m_p))
                    return false;
        }
        // A body never ends with a text: its list or object is still open.
        return ++m_p < m_end;
    }

    bool number()
    {
        const char *start = m_p;
        if (m_p < m_end && *m_p == '-')
            ++m_p;
        if (m_p < m_end && *m_p == '0')
            ++m_p;
        else
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        if (m_p < m_end && *m_p == '.')
            for (++m_p; m_p < m_end && isDigit(*m_p);)
                ++m_p;
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
                ++m_p;
            while (m_p < m_end && isDigit(*m_p))
                ++m_p;
        }
        double d = 0;
        return m_p < m_end && readNumber(std::string_view(start, size_t(m_p - start)), d);
    }

    const char *m_p;
    const char *m_end;
    std::vector<char> m_stack;
};

} // namespace
} // namespace jsongrammar

bool readNumber(std::string_view token, double &out)
{
    const char *first = token.data();
    const char *last = first + token.size();
    // A whole number without exponent is read as an integer first, as the
    // document parser does ("-0" is 0).
    if (token.find_first_of("eE") == std::string_view::npos) {
        const size_t point = token.find('.');
        if (point == std::string_view::npos ||
            token.find_first_not_of('0', point + 1) == std::string_view::npos) {
            int64_t whole = 0;
            const auto [end, error] = std::from_chars(first, last, whole);
            if (error == std::errc() && end == last) {
                out = double(whole);
                return true;
            }
        }
    }
    double d = 0;
    const auto [end, error] = std::from_chars(first, last, d, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(d))
        return false;
    // A number too small for a double but not written as zero is refused.
    if (d == 0)
        for (const char c : token.substr(0, token.find_first_of("eE")))
            if (c >= '1' && c <= '9')
                return false;
    out = d;
    return true;
}

bool catalogueWellFormed(const QByteArray &body)
{
    return jsongrammar::Grammar(body.constData(), body.constData() + body.size()).check();
}
