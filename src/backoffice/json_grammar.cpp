#include "backoffice/json_grammar.h"

#include "backoffice/fast_json.h"

#include <algorithm>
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

} // namespace

// The body checked by the rules QJsonDocument reads by, without recursion,
// so that both readers refuse the same bodies: at most 1024 levels, raw
// control characters and unknown escapes in texts taken, a number as the
// characters it allows (".5" and "1." among them).
class Grammar
{
public:
    Grammar(const char *p, const char *end, JsonOutline *outline)
        : m_begin(p)
        , m_p(p)
        , m_end(end)
        , m_outline(outline)
    {
    }

    // Checks on until the body ends or `wanted` elements of top-level lists
    // are outlined, each whole.
    GrammarStep check(size_t wanted = SIZE_MAX)
    {
        if (!m_started) {
            m_started = true;
            if (!start())
                return GrammarStep::Refused;
        }
        while (!m_stack.empty()) {
            if (m_outline && m_stack.size() <= 2 && m_outline->elementCount() >= wanted)
                return GrammarStep::More;
            const int next = m_stack.back() == '[' ? inList() : inObject();
            if (next < 0)
                return GrammarStep::Refused;
            m_opened = next > 0;
        }
        blanks();
        return m_p == m_end ? GrammarStep::Done : GrammarStep::Refused;
    }

private:
    bool start()
    {
        m_p += fastjson::markLength(m_p, size_t(m_end - m_p));
        const char first = token();
        if ((first != '[' && first != '{') || !open(first))
            return false;
        if (m_outline && first != '{')
            m_outline = nullptr; // a list at the top has no members
        if (m_outline)
            m_outline->object = true;
        return true;
    }

    // The steps below: -1 broken, 0 a value read or a list or object
    // closed, 1 a list or object opened.
    int inList()
    {
        if (m_opened) {
            if (!blanks())
                return -1;
            if (*m_p == ']') {
                ++m_p;
                close();
                return 0;
            }
        } else {
            const char t = token();
            if (t == ']') {
                close();
                return 0;
            }
            if (t != ',')
                return -1;
        }
        if (!blanks())
            return -1;
        const bool element = m_outline && m_stack.size() == 2;
        if (element) {
            m_outline->elements.push_back({offset(m_p), 0});
            ++m_outline->members.back().count;
        }
        const int next = value();
        if (element && next == 0)
            m_outline->elements.back().end = offset(m_p);
        return next;
    }

    int inObject()
    {
        char t = token();
        if (t == '}') {
            close();
            return 0;
        }
        if (!m_opened) {
            if (t != ',')
                return -1;
            t = token();
        }
        const char *key = m_p;
        if (t != '"' || !text())
            return -1;
        const char *keyEnd = m_p - 1;
        if (token() != ':' || !blanks())
            return -1;
        if (m_outline && m_stack.size() == 1) {
            const size_t first = m_outline->elementCount();
            m_outline->members.push_back({{offset(key), offset(keyEnd)}, offset(m_p), first, 0});
        }
        return value();
    }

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
        switch (c) {
        case '[':
        case ']':
        case '{':
        case '}':
        case ':':
        case ',':
        case '"':
            return c;
        default:
            return 0;
        }
    }

    size_t offset(const char *p) const { return size_t(p - m_begin); }

    // A list or object closed, m_p past its last byte: an element of a
    // top-level member's list ends there.
    void close()
    {
        m_stack.pop_back();
        if (m_outline && m_stack.size() == 2 && m_stack.back() == '[')
            m_outline->elements.back().end = offset(m_p);
    }

    // Past the bytes that stand for themselves in a text, eight at a time: no
    // quote, backslash or byte of a multi-byte character among them.
    void plainText()
    {
        constexpr uint64_t ones = 0x0101010101010101ULL;
        constexpr uint64_t highs = 0x8080808080808080ULL;
        const auto zeroByte = [](uint64_t x) { return (x - ones) & ~x & highs; };
        while (m_end - m_p >= 8) {
            uint64_t w = 0;
            std::memcpy(&w, m_p, sizeof w);
            if ((w & highs) | zeroByte(w ^ (ones * '"')) | zeroByte(w ^ (ones * '\\')))
                return;
            m_p += 8;
        }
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
        for (plainText(); m_p < m_end && *m_p != '"'; plainText()) {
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

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    JsonOutline *m_outline;
    std::vector<char> m_stack;
    bool m_started = false;
    bool m_opened = true; // the innermost list or object has nothing in it yet
};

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
    return jsongrammar::Grammar(body.constData(), body.constData() + body.size(), nullptr).check() ==
           GrammarStep::Done;
}

OutlinedGrammar::OutlinedGrammar(const QByteArray &body)
    : m_grammar(std::make_unique<jsongrammar::Grammar>(body.constData(), body.constData() + body.size(),
                                                        &m_outline))
{
}

OutlinedGrammar::~OutlinedGrammar() = default;

GrammarStep OutlinedGrammar::check(size_t more)
{
    const size_t outlined = m_outline.elementCount();
    return m_grammar->check(outlined + std::min(more, SIZE_MAX - outlined));
}

void OutlinedGrammar::forgetElements()
{
    m_outline.forgotten += m_outline.elements.size();
    m_outline.elements.clear();
}

namespace {

void appendUtf8(std::string &out, char32_t c, LoneSurrogate lone)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF && lone == LoneSurrogate::Replaced) {
            out.push_back('?');
            return;
        }
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Four hex digits, which the grammar has checked.
char32_t hex4(const char *p)
{
    char32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        v = (v << 4) | char32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return v;
}

} // namespace

void unescapeText(std::string_view raw, std::string &out, LoneSurrogate lone)
{
    out.reserve(out.size() + raw.size());
    for (size_t i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c != '\\') {
            out.push_back(c);
            ++i;
            continue;
        }
        const char e = raw[i + 1];
        i += 2;
        switch (e) {
        case 'b':
            out.push_back('\b');
            break;
        case 'f':
            out.push_back('\f');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'u': {
            char32_t unit = hex4(raw.data() + i);
            i += 4;
            // A high half followed at once by an escaped low half is one character.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 6 <= raw.size() && raw[i] == '\\' &&
                raw[i + 1] == 'u') {
                const char32_t low = hex4(raw.data() + i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            appendUtf8(out, unit, lone);
            break;
        }
        default:
            // '"', '\\', '/' and any byte JSON names no escape for stand for
            // themselves, a byte above 0x7f as the character of that code.
            appendUtf8(out, char32_t(uchar(e)), lone);
            break;
        }
    }
}

size_t rawTextLength(const char *text)
{
    size_t n = 0;
    while (text[n] != '"')
        n += text[n] == '\\' ? 2 : 1;
    return n;
}

void escapeControls(std::string_view json, std::string &out)
{
    out.clear();
    out.reserve(json.size() + 16);
    const auto escaped = [&out](char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\u00";
        out.push_back(kHex[uchar(c) >> 4]);
        out.push_back(kHex[uchar(c) & 15]);
    };
    bool inText = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (!inText) {
            inText = c == '"';
            out.push_back(c);
        } else if (c == '\\') {
            // An escaped control character is that character too, and an
            // escaped byte above 0x7f the character of that code.
            const char next = json[++i];
            if (uchar(next) < 0x20 || uchar(next) > 0x7f) {
                escaped(next);
            } else {
                out.push_back(c);
                out.push_back(next);
            }
        } else if (uchar(c) < 0x20) {
            escaped(c);
        } else {
            inText = c != '"';
            out.push_back(c);
        }
    }
}
