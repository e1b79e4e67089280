#pragma once

#include "core/api_client.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

// Each input as the bytes a reply body carried.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The body as the HTTP client decodes it, through the client's own decoder.
inline QJsonValue fuzzJson(const QByteArray &body)
{
    return decodeBody(body);
}

// An application object for code that measures text (offscreen, no window).
// Never destroyed: libFuzzer ends the process with exit(), and an application
// torn down among the static destructors takes Qt's font engines with it in
// an order they do not survive. What fontconfig keeps for the process is then
// still held at exit, as the tests' leak suppressions also allow.
inline void fuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    (void)app;
}

// A disagreement between two readers is a finding, like a crash.
#define FUZZ_REQUIRE(cond)                                                                                   \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            fprintf(stderr, "disagreement: %s\n", #cond);                                                    \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// How often something happened among the inputs run, printed when the run
// ends (libFuzzer ends the process with exit()). One per target.
class FuzzCount
{
public:
    explicit FuzzCount(const char *what)
        : m_what(what)
    {
        s_self = this;
        std::atexit([] {
            fprintf(stderr, "%s on %zu of %zu inputs\n", s_self->m_what, s_self->m_hits, s_self->m_runs);
        });
    }
    void count(bool hit)
    {
        ++m_runs;
        m_hits += hit ? 1 : 0;
    }

private:
    static inline FuzzCount *s_self = nullptr;
    const char *m_what;
    size_t m_hits = 0;
    size_t m_runs = 0;
};

// The records' number rule, read afresh for the checks: a JSON number, or a
// text that is wholly a decimal number ("12500.00", "-3"); absent and null
// are no value (an empty optional inside); anything else is of the wrong
// kind and refuses the record holding it (none).
inline std::optional<std::optional<double>> fuzzNumber(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::optional<double>();
    if (v.isDouble())
        return std::optional<double>(v.toDouble());
    // Wholly: "^...$" would also take a text that ends in a line break.
    static const QRegularExpression decimal(
        QRegularExpression::anchoredPattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")));
    bool ok = false;
    const double d = v.isString() ? QLocale::c().toDouble(v.toString(), &ok) : 0;
    if (!v.isString() || !decimal.match(v.toString()).hasMatch() || !ok || !std::isfinite(d))
        return std::nullopt;
    return std::optional<double>(d);
}
