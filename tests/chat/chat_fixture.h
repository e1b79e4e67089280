/*
 * Fakes and short builders for the chat tests. countSounds() and fakeRecorder() create a fake,
 * hand its ownership to the app container and return a reference through which the test steers or
 * reads it. That reference is good only as long as the container keeps the object.
 */
#pragma once

#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "platform/system_sound.h"
#include "platform/voice_recorder.h"

#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPromise>
#include <QtTest>
#include <memory>

namespace chat {

// The alert sound counted instead of played.
class CountedSound : public SystemSound
{
public:
    using SystemSound::SystemSound;
    void playAlert() override { ++played; }
    int played = 0;
};

inline CountedSound &countSounds(TestContext &t)
{
    // The reference is taken before std::move() empties the pointer; the object itself stays where
    // it is.
    auto made = std::make_unique<CountedSound>(t.ctx());
    CountedSound &sound = *made;
    t->provide<SystemSound>(std::move(made));
    return sound;
}

// A recorder that writes a small file instead of opening a microphone.
class FakeRecorder : public VoiceRecorder
{
public:
    using VoiceRecorder::VoiceRecorder;
    QCoro::Task<bool> microphoneGranted() override { co_return microphone; }
    // The path is noted before the wait, so a test can see the attempt while the gate still holds
    // it.
    QCoro::Task<bool> start(QString path) override
    {
        started << path;
        current = path;
        // The microphone opening: until the test opens the gate.
        if (gate) {
            QFuture<void> opened = gate->future();
            co_await opened;
        }
        // stop() or abandon() clears the path, so a start that was given up during the wait
        // answers false.
        co_return !current.isEmpty();
    }
    // Gives the path once: it is cleared here, so a second stop() without a new start() returns
    // nothing.
    QCoro::Task<std::optional<QString>> stop() override
    {
        std::optional<QString> done;
        if (!current.isEmpty()) {
            QFile f(current);
            if (f.open(QIODevice::WriteOnly))
                f.write("voice");
            done = current;
        }
        current.clear();
        co_return done;
    }
    void abandon() override
    {
        ++abandoned;
        current.clear();
    }

    bool microphone = true;
    QString current;
    QStringList started;
    int abandoned = 0;
    // While set, start() waits for it to finish.
    std::unique_ptr<QPromise<void>> gate;
};

inline FakeRecorder &fakeRecorder(AppContext &app)
{
    auto made = std::make_unique<FakeRecorder>(app);
    FakeRecorder &ref = *made;
    app.provide<VoiceRecorder>(std::move(made));
    return ref;
}

inline FakeRecorder &fakeRecorder(TestContext &t)
{
    return fakeRecorder(t.ctx());
}

inline QJsonObject msg(const QString &id, const QString &createdAt, bool mine = false,
                       const QString &kind = QStringLiteral("TEXT"),
                       const QString &text = QStringLiteral("salom"))
{
    return {{"id", id},
            {"senderName", "Ali"},
            {"text", text},
            {"kind", kind},
            {"mine", mine},
            {"createdAt", createdAt},
            {"reactions", QJsonArray{}}};
}

inline FakeReply data(const QJsonValue &v)
{
    return FakeReply::json(QJsonObject{{"data", v}});
}

} // namespace chat
