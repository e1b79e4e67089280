/*
 * Gives the assistant tests a signed-in context whose server, recogniser and image picker are
 * under the test's control. A test builds a Fixture, scripts the server's answer, opens a page,
 * waits with ready() and then reads the recorded requests, the message texts or the history file.
 * A history file has to be written before page(), which starts reading it.
 */
#pragma once

// The owner signed in on the assistant page, as the assistant tests start.

#include "../auth/auth_fixture.h"
#include "fake_speech_recognizer.h"
#include "features/assistant/assistant_screen_state.h"
#include "scripted_image_picker.h"
#include "session/account_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace assistanttest {

// Text that is not a JSON object gives an empty object without an error, so a slip in a literal
// shows only as a failed comparison.
inline QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// The owner signed in, with a fake recogniser and a scripted picker.
struct Fixture
{
    TestContext t;
    // Borrowed pointers: the context owns both objects, so they must not be used once t is gone.
    FakeSpeechRecognizer *speech = nullptr;
    ScriptedImagePicker *picker = nullptr;
    bool signedIn = false;

    // The server needs its login replies before signInAs runs. Each raw pointer is taken before
    // the move, which leaves the unique_ptr empty.
    explicit Fixture(bool speechAvailable = true)
    {
        scriptLogin(t.server);
        signedIn = signInAs(t, "owner").ok;
        auto fake = std::make_unique<FakeSpeechRecognizer>(t.ctx());
        speech = fake.get();
        t->provide<SpeechRecognizer>(std::move(fake));
        speech->available = speechAvailable;
        auto scripted = std::make_unique<ScriptedImagePicker>(t.ctx());
        picker = scripted.get();
        t->provide<ImagePicker>(std::move(scripted));
    }

    std::unique_ptr<AssistantScreenState> page()
    {
        auto s = std::make_unique<AssistantScreenState>(t.ctx());
        s->start();
        return s;
    }
    // The answer is wrapped in "data", as the server sends it. A delay keeps the page busy long
    // enough to test that state.
    void replies(const QJsonObject &data, int delayMs = 0)
    {
        FakeReply r = FakeReply::json(QJsonObject{{"data", data}});
        r.delayMs = delayMs;
        t.server.on("POST", "/api/assistant", r);
    }
    QString file() { return AccountFiles::pathFor(t.ctx(), AssistantHistory::kFileName); }
    QByteArray fileText()
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QByteArray &json)
    {
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile f(file());
        // On failure QVERIFY returns from this helper only; the test is marked failed but its next
        // lines still run.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    // A picture file named `name` in the test's folder.
    QString photo(const QString &name)
    {
        const QString path = t.dir.path() + u'/' + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(pngBytes(4, 4, Qt::red));
        return path;
    }
    // Requests come in the order they were recorded, so last() is the newest question.
    QList<RecordedRequest> asked(const QString &path = QStringLiteral("/api/assistant")) const
    {
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : t.server.requests)
            if (r.method == "POST" && r.path == path)
                found << r;
        return found;
    }
};

inline bool ready(AssistantScreenState &s)
{
    // Runs the event loop until the history is read and sending is allowed, and gives false after
    // the timeout.
    return QTest::qWaitFor([&] { return s.canSend(); }, kTryTimeoutMs);
}

inline QStringList texts(const AssistantScreenState &s)
{
    QStringList out;
    for (const AssistantMsg &m : s.messageList())
        out << m.text;
    return out;
}

} // namespace assistanttest
