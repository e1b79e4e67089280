#pragma once

#include "core/api_client.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
