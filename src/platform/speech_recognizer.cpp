/*
 * Dictation that is never available: initialize() and start() answer false and emit nothing.
 */
#include "platform/speech_recognizer.h"

SpeechRecognizer::SpeechRecognizer(AppContext &ctx)
    : m_ctx(ctx)
{
}

QCoro::Task<bool> SpeechRecognizer::initialize()
{
    co_return false;
}

bool SpeechRecognizer::start()
{
    return false;
}

void SpeechRecognizer::stop() {}
