/*
 * Feeds push messages to the background handler and checks which request, if any, reaches the
 * native incoming-call service. A message passes from JSON text through jsonMap into a
 * PushMessage, and the handler combines it with the stored callRingtone value. The resulting
 * request is compared in two parts: the fields that vary with the message, then the fixed
 * remainder as a whole. A separate test pins the ringtone table that links the stored ids to sound
 * names.
 */
#include "../support/test_context.h"
#include "core/secret_backend.h"
#include "core/secure_store.h"
#include "device/push_init.h"
#include "device/ringtones.h"
#include "platform/native_call_service.h"

#include <QJsonDocument>
#include <QtTest>

namespace {
// A credential store that cannot be read.
class BrokenSecrets final : public SecretBackend
{
public:
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        // The error is thrown on reading, so the handler meets it while it looks up the ringtone
        // and must still ask for the call screen.
        throw SecureStoreError(QStringLiteral("locked"));
        // Control does not get here, but the co_return makes this function a coroutine. The
        // exception is therefore kept in the task and surfaces where the task is awaited, not at
        // the call itself.
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

// Keeps the JSON kinds apart: "video":"1" arrives as text and "video":true as a bool, which is
// what the video rows rely on. Text that does not parse gives an empty map.
QVariantMap jsonMap(const char *json)
{
    return QJsonDocument::fromJson(json).toVariant().toMap();
}
} // namespace

class PushEntryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void table()
    {
        // The two lists are matched by index, so a new ringtone needs an entry at the same place
        // in both, and the count and the loop bound change with them.
        const QStringList ids{"default", "classic", "digital", "chime"};
        const QStringList sounds{"system_ringtone_default", "ring_classic", "ring_digital", "ring_chime"};
        QCOMPARE(ringtones().size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(ringtones().at(i).id, ids.at(i));
            QCOMPARE(ringtones().at(i).soundName, sounds.at(i));
        }
    }

    // A push message in, what the native incoming-call screen is asked.
    void message_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("stored"); // callRingtone; "-" none, "!" store fails
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("channelId");
        QTest::addColumn<QString>("sound");
        // The text "1" counts as video and gives type 1. With no caller in the message, the call
        // gets the default caller text.
        QTest::newRow("video by text, no caller")
            << QByteArray(R"({"type":"call","callId":"video:1","video":"1"})") << "-" << true << 1
            << "Qo'ng'iroq"
            << ""
            << "system_ringtone_default";
        QTest::newRow("video by flag")
            << QByteArray(
                   R"({"type":"call","callId":"video:2","video":true,"caller":"Ali","channelId":"c1"})")
            << "chime" << true << 1 << "Ali"
            << "c1"
            << "ring_chime";
        // The stored "xyz" matches no ringtone id, so the default sound is used. The text "0"
        // means voice, type 0, although it is a non-empty string.
        QTest::newRow("voice") << QByteArray(
                                      R"({"type":"call","callId":"audio:3","video":"0","caller":"Ali"})")
                               << "xyz" << true << 0 << "Ali"
                               << ""
                               << "system_ringtone_default";
        // An unreadable store costs only the chosen ringtone: the call is still shown, with the
        // default sound.
        QTest::newRow("store fails") << QByteArray(R"({"type":"call","callId":"audio:4"})") << "!" << true
                                     << 0 << "Qo'ng'iroq"
                                     << ""
                                     << "system_ringtone_default";
        // An empty callId is treated like a missing one, and no request is made even though the
        // type is "call".
        QTest::newRow("empty call id")
            << QByteArray(R"({"type":"call","callId":"","video":"1"})") << "-" << false << 0 << ""
            << ""
            << "";
        QTest::newRow("no call id") << QByteArray(R"({"type":"call"})") << "-" << false << 0 << ""
                                    << ""
                                    << "";
        QTest::newRow("not a call") << QByteArray(R"({"type":"message","callId":"audio:5"})") << "-" << false
                                    << 0 << ""
                                    << ""
                                    << "";
        QTest::newRow("no type") << QByteArray(R"({"callId":"audio:5"})") << "-" << false << 0 << ""
                                 << ""
                                 << "";
    }
    void message()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, stored);
        QFETCH(bool, asked);
        QFETCH(int, type);
        QFETCH(QString, caller);
        QFETCH(QString, channelId);
        QFETCH(QString, sound);
        TestContext t;
        if (stored == "!") {
            // The broken backend goes in before the restart, and the handler is then given the
            // context as it stands after the restart.
            t.backend = std::make_shared<BrokenSecrets>();
            t.restart();
        } else if (stored != "-") {
            await(t->secureStore().writeString("callRingtone", stored));
        }
        await(firebaseBgHandler(t.ctx(), PushMessage{jsonMap(json.constData())}));
        const QList<NativeCallRequest> &requests = t->get<NativeCallService>().requests();
        QCOMPARE(requests.size(), asked ? 1 : 0);
        // The remaining checks read the first request, which does not exist when nothing was
        // asked.
        if (!asked)
            return;
        const NativeCallRequest &r = requests.first();
        const QVariantMap data = jsonMap(json.constData());
        QCOMPARE(r.id, data.value("callId").toString());
        QCOMPARE(r.callerName, caller);
        QCOMPARE(r.type, type);
        QCOMPARE(r.android.ringtone, sound);
        // Whatever form the flag came in, extra carries video as a bool, and a missing channelId
        // becomes an empty text instead of being left out.
        QCOMPARE(r.extra, (QVariantMap{{"channelId", channelId},
                                       {"callId", data.value("callId").toString()},
                                       {"video", type == 1},
                                       {"caller", caller}}));
        // The fixed parts of every request.
        NativeCallRequest fixed = r;
        // The fields already checked one by one are blanked in a copy, so a single comparison
        // covers the rest. A new field that varies by message must be cleared here too.
        fixed.id.clear();
        fixed.callerName.clear();
        fixed.type = 0;
        fixed.extra.clear();
        fixed.android.ringtone.clear();
        NativeCallRequest expected;
        expected.appName = "Pelkarn Kassa";
        expected.durationMs = 45000;
        expected.acceptText = "Qabul qilish";
        expected.declineText = "Rad etish";
        expected.missedCallShown = true;
        expected.missedCallSubtitle = "O'tkazib yuborilgan qo'ng'iroq";
        // The empty fourth value is the ringtone, matching the one cleared above.
        expected.android = {true, false, false, {}, "#0955fa", "#4CAF50", "Kiruvchi qo'ng'iroqlar", true};
        expected.ios = {"generic", true, "system_ringtone_default"};
        QVERIFY(fixed == expected);
    }
};

QTEST_MAIN(PushEntryTest)
#include "test_push_entry.moc"
