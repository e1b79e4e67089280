#pragma once

#include "../support/snack_history.h"
#include "../support/test_context.h"
#include "platform/system_sound.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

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
    auto made = std::make_unique<CountedSound>(t.ctx());
    CountedSound &sound = *made;
    t->provide<SystemSound>(std::move(made));
    return sound;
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
