#pragma once

#include <QByteArray>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where a body's top-level members lie, and the elements of those that are
// lists, as offsets into the body; filled by the grammar as it checks. The
// elements a reader is done with may be forgotten: numbering goes on.
struct JsonOutline
{
    struct Span
    {
        size_t begin = 0;
        size_t end = 0;
    };
    struct Member
    {
        Span key;          // the raw text between its quotes
        size_t value = 0;  // the value's first byte
        size_t first = 0;  // its first element in `elements`, when a list
        size_t count = 0;
    };
    bool object = false; // the top level is an object, not a list
    std::vector<Member> members;
    std::vector<Span> elements; // from element number `forgotten` on
    size_t forgotten = 0;

    size_t elementCount() const { return forgotten + elements.size(); }
    // Element number `i`, not yet forgotten.
    const Span &element(size_t i) const { return elements[i - forgotten]; }
};

// True when QJsonDocument would read the body (nesting, texts and numbers
// by its rules, a byte-order mark before it), checked without recursion.
bool catalogueWellFormed(const QByteArray &body);

enum class GrammarStep { Refused, More, Done };

namespace jsongrammar {
class Grammar;
}

// The same check a part at a time, noting the body's outline on the way, so
// the elements outlined so far can be read while the rest is checked. The
// body must outlive it.
class OutlinedGrammar
{
public:
    explicit OutlinedGrammar(const QByteArray &body);
    ~OutlinedGrammar();
    // Checks on until the body ends or `more` more elements are outlined,
    // each whole: every element outlined has passed the check.
    GrammarStep check(size_t more);
    // Of a body refused, partial.
    const JsonOutline &outline() const { return m_outline; }
    // The elements outlined so far are read: their room is taken by the
    // next, so the outline of a catalogue of 100,000 elements stays the size
    // of one check's.
    void forgetElements();

private:
    JsonOutline m_outline;
    std::unique_ptr<jsongrammar::Grammar> m_grammar;
};

// A JSON number token as QJsonDocument reads it: every digit counts; one
// beyond a double, or too small for one though not written as zero, fails.
bool readNumber(std::string_view token, double &out);

// How a lone surrogate (half a pair, escaped on its own) comes out in UTF-8:
// as QString::toUtf8 writes one ('?'), or as its own three bytes, which the
// products list reads back as that half.
enum class LoneSurrogate { Replaced, Kept };

// The bytes between the quotes of a text the grammar took, read as
// QJsonDocument reads them and appended to `out` as UTF-8: JSON's escapes,
// any other escaped byte as the character of that code, a lone surrogate
// as `lone` says. For the escapes the fast parser refuses.
void unescapeText(std::string_view raw, std::string &out, LoneSurrogate lone);

// From just past a text's opening quote to its closing quote, in a text the
// grammar took.
size_t rawTextLength(const char *text);

// JSON the grammar took, copied with each raw control character of a text
// (which QJsonDocument reads as itself) and each byte above 0x7f escaped on
// its own (the character of that code) written as a \u escape, as the fast
// parser needs; `out` is cleared first.
void escapeControls(std::string_view json, std::string &out);
