#pragma once

#include "platform/speech_recognizer.h"

#include <QStringList>

// A recogniser the test speaks through: it reports itself available (or
// not), records start and stop, and emits what the test makes it hear.
class FakeSpeechRecognizer : public SpeechRecognizer
{
public:
    using SpeechRecognizer::SpeechRecognizer;

    QCoro::Task<bool> initialize() override
    {
        ++initialized;
        co_return available;
    }
    bool start() override
    {
        calls << QStringLiteral("start");
        return available;
    }
    void stop() override { calls << QStringLiteral("stop"); }

    void hear(const QString &words, bool final) { Q_EMIT result(words, final); }
    void report(const QString &s) { Q_EMIT status(s); }
    void fail(const QString &message) { Q_EMIT error(message); }

    bool available = true;
    int initialized = 0;
    QStringList calls;
};
