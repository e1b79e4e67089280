/*
 * Turns the data map of a call push into a request for the native incoming-call screen. The
 * background handler lets only calls through, then showIncomingCallkit() reads the values, awaits
 * the chosen ringtone, fills one NativeCallRequest and hands it to the service. Bad or missing
 * values fall back to defaults on the way, except the call id, without which it stops.
 */
#include "device/push_init.h"

#include "core/app_context.h"
#include "core/secure_store.h"
#include "device/ringtones.h"
#include "platform/native_call_service.h"

#include <exception>

namespace {
// The text of a data value, `fallback` when it is missing or has none.
QString pushText(const QVariantMap &data, const QString &key, const QString &fallback)
{
    const QVariant v = data.value(key);
    // The value need not be text: a number 42 comes back as "42". One that is present but empty is
    // returned as it is, so an empty caller does not take the fallback.
    if (!v.isValid() || v.isNull() || !v.canConvert<QString>())
        return fallback;
    return v.toString();
}

QCoro::Task<QString> nativeRingtone(AppContext &ctx)
{
    // Caught here because the try in showIncomingCallkit() covers just the service call: an
    // unreadable store must not cost the user the call screen.
    try {
        const QString id =
            co_await ctx.secureStore().readString(QStringLiteral("callRingtone"), QStringLiteral("default"));
        co_return ringtoneById(id).soundName;
    } catch (const std::exception &) {
        co_return ringtones().first().soundName;
    }
}
} // namespace

QCoro::Task<> initFirebase()
{
    co_return;
}

QCoro::Task<> firebaseBgHandler(AppContext &ctx, PushMessage message)
{
    if (message.data.value(QStringLiteral("type")).toString() != QLatin1String("call"))
        co_return;
    QVariantMap data = message.data;
    co_await showIncomingCallkit(ctx, std::move(data));
}

QCoro::Task<> showIncomingCallkit(AppContext &ctx, QVariantMap data)
{
    const QString callId = pushText(data, QStringLiteral("callId"), QString());
    if (callId.isEmpty())
        co_return;
    const QVariant videoValue = data.value(QStringLiteral("video"));
    // A real bool decides by itself. Anything else means video only when its text is "1", so the
    // number 1 gives video and the text "true" does not.
    const bool video = videoValue.typeId() == QMetaType::Bool
                           ? videoValue.toBool()
                           : pushText(data, QStringLiteral("video"), {}) == "1";
    const QString caller = pushText(data, QStringLiteral("caller"), QStringLiteral("Qo'ng'iroq"));
    const QString channelId = pushText(data, QStringLiteral("channelId"), QString());
    const QString sound = co_await nativeRingtone(ctx);

    NativeCallRequest r;
    r.id = callId;
    r.callerName = caller;
    r.appName = QStringLiteral("Pelkarn Kassa");
    r.type = video ? 1 : 0;
    r.durationMs = 45000;
    r.acceptText = QStringLiteral("Qabul qilish");
    r.declineText = QStringLiteral("Rad etish");
    r.missedCallShown = true;
    r.missedCallSubtitle = QStringLiteral("O'tkazib yuborilgan qo'ng'iroq");
    r.extra = {{QStringLiteral("channelId"), channelId},
               {QStringLiteral("callId"), callId},
               {QStringLiteral("video"), video},
               {QStringLiteral("caller"), caller}};
    r.android.customNotification = true;
    r.android.showLogo = false;
    r.android.showCallId = false;
    r.android.ringtone = sound;
    r.android.backgroundColor = QStringLiteral("#0955fa");
    r.android.actionColor = QStringLiteral("#4CAF50");
    r.android.channelName = QStringLiteral("Kiruvchi qo'ng'iroqlar");
    r.android.overLockScreen = true;
    r.ios.handleType = QStringLiteral("generic");
    r.ios.supportsVideo = true;
    r.ios.ringtone = QStringLiteral("system_ringtone_default");
    // Looking the service up is inside the try too, so a lookup that throws is ignored like a
    // failed call.
    try {
        ctx.get<NativeCallService>().showIncomingCall(r);
    } catch (const std::exception &) {
        // The native screen is a courtesy; the poller still rings in the app.
    }
}
