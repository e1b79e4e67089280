#include "backoffice/json_key_order.h"

#include "core/api_client.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A forward-only reader over text the JSON parser has already accepted, so
// it only has to find structure, not check it. It never recurses: a skipped
// value is passed over by counting brackets outside strings.
class Scanner
{
public:
    explicit Scanner(const QByteArray &text)
        : m_s(text)
    {
    }

    void blanks()
    {
        while (m_i < m_s.size() &&
               (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t'))
            ++m_i;
    }
    bool take(char c)
    {
        blanks();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    bool peek(char c)
    {
        blanks();
        return m_i < m_s.size() && m_s[m_i] == c;
    }
    // A string at the cursor, decoded as QJsonObject::keys() shows it;
    // false when there is none. `exact` also keeps a byte-order mark that
    // opens it unescaped, which that decoding drops but a lookup by name
    // does not: "\xEF\xBB\xBFdata" is not "data".
    bool string(QString *out, QString *exact = nullptr)
    {
        blanks();
        if (m_i >= m_s.size() || m_s[m_i] != '"')
            return false;
        const qsizetype start = m_i++;
        while (m_i < m_s.size() && m_s[m_i] != '"')
            m_i += m_s[m_i] == '\\' ? 2 : 1;
        if (m_i >= m_s.size())
            return false;
        ++m_i;
        const QByteArrayView raw(m_s.constData() + start + 1, m_i - start - 2);
        const QByteArray quoted = '[' + m_s.mid(start, m_i - start) + ']';
        *out = QJsonDocument::fromJson(quoted).array().at(0).toString();
        if (exact) {
            const bool marked = raw.startsWith("\xEF\xBB\xBF") && !raw.contains('\\');
            *exact = marked ? QChar(0xFEFF) + *out : *out;
        }
        return true;
    }
    qsizetype at() const { return m_i; }
    void moveTo(qsizetype i) { m_i = i; }
    // Passes over one value of any kind.
    bool skipValue()
    {
        blanks();
        if (m_i >= m_s.size())
            return false;
        if (m_s[m_i] == '"') {
            QString ignored;
            return string(&ignored);
        }
        if (m_s[m_i] != '{' && m_s[m_i] != '[') {
            while (m_i < m_s.size() && !QByteArrayView(",}] \n\r\t").contains(m_s[m_i]))
                ++m_i;
            return true;
        }
        int depth = 0;
        while (m_i < m_s.size()) {
            const char c = m_s[m_i];
            if (c == '"') {
                QString ignored;
                if (!string(&ignored))
                    return false;
                continue;
            }
            ++m_i;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

private:
    const QByteArray &m_s;
    qsizetype m_i = 0;
};

} // namespace

QStringList jsonKeysInOrder(const QByteArray &json, const QStringList &path)
{
    // Only what the client reads as an object has keys to order.
    if (!decodeBody(json).isObject())
        return {};
    // It skips a byte-order mark opening the text, then any blank.
    qsizetype start = json.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < json.size() && QByteArrayView(" \t\n\v\f\r").contains(json[start]))
        ++start;
    Scanner s(json);
    s.moveTo(start);
    // Each step moves the cursor to the value it names.
    for (const QString &step : path) {
        if (s.take('[')) {
            bool isIndex = false;
            const int index = step.toInt(&isIndex);
            if (!isIndex || index < 0 || s.peek(']'))
                return {};
            for (int i = 0; i < index; ++i)
                if (!s.skipValue() || !s.take(',') || s.peek(']'))
                    return {};
            continue;
        }
        if (!s.take('{') || s.peek('}'))
            return {};
        // A name written twice: the last one holds, as in the parsed object.
        qsizetype next = -1;
        do {
            QString key;
            QString exact;
            if (!s.string(&key, &exact) || !s.take(':'))
                return {};
            if (exact == step) {
                s.blanks();
                next = s.peek('{') || s.peek('[') ? s.at() : -1;
            }
            if (!s.skipValue())
                return {};
        } while (s.take(','));
        if (next < 0)
            return {};
        s.moveTo(next);
    }
    if (!s.take('{'))
        return {};
    QStringList keys;
    QStringList exactKeys; // a name written twice, once escaped, is one
    if (s.peek('}'))
        return keys;
    do {
        QString key;
        QString exact;
        if (!s.string(&key, &exact) || !s.take(':'))
            return {};
        if (!exactKeys.contains(exact)) {
            exactKeys.append(exact);
            keys.append(key);
        }
        if (!s.skipValue())
            return {};
    } while (s.take(','));
    return keys;
}
