/*
 * Sends scheduled messages, serves two generated media files, and handles the routes for
 * scheduling and for viewing or changing a channel. A scheduled item waits either for a time,
 * which deliverDueScheduled checks during chat requests, or for another member to appear, which
 * deliverOnArrival handles on a heartbeat. Both hand the item to postScheduled, which turns it
 * into an ordinary message and removes it. Channel changes are made on a copy that is stored only
 * once the whole request has been accepted.
 */
#include "routes.h"
#include "views.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cmath>

namespace {
using views::str;
constexpr auto PublicMedia = DemoRouter::Access::Public;

QStringList memberIdsOf(const QJsonObject &channel)
{
    return stringsOf(channel.value(QStringLiteral("members")));
}

// The channel, or 404 for one the reader is not in.
QJsonObject channelOfMember(const Organisation &org, const QString &id, const QString &userId)
{
    const QJsonObject channel = org.chatChannels.require(id, QStringLiteral("Suhbat topilmadi"));
    if (!memberIdsOf(channel).contains(userId))
        refuse(404, QStringLiteral("Suhbat topilmadi"));
    return channel;
}

// The message gets a new id and the time of delivery as createdAt, not the time it was planned
// for, so it takes its place after the messages already in the channel. The kind can be fixed as
// TEXT because the scheduling route accepts nothing else.
void postScheduled(Organisation &org, const QJsonObject &item)
{
    const QString sender = str(item, "senderId");
    org.chatMessages.put(QJsonObject{{QStringLiteral("id"), org.newId(QStringLiteral("msg"))},
                                     {QStringLiteral("channelId"), str(item, "channelId")},
                                     {QStringLiteral("senderId"), sender},
                                     {QStringLiteral("text"), str(item, "text")},
                                     {QStringLiteral("kind"), QStringLiteral("TEXT")},
                                     {QStringLiteral("createdAt"), org.nowIso()},
                                     {QStringLiteral("readBy"), QJsonArray{sender}},
                                     {QStringLiteral("reactions"), QJsonObject()}});
    // Removing the item is what keeps it from being sent again on the next pass.
    org.chatScheduled.remove(str(item, "id"));
}

// A small picture of a shop shelf for the seeded image message.
QByteArray shelfJpeg()
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(QColor(0xF3, 0xE9, 0xD2));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<QColor> goods{QColor(0xE5, 0x39, 0x35), QColor(0x43, 0xA0, 0x47), QColor(0x1E, 0x88, 0xE5),
                              QColor(0xFB, 0x8C, 0x00), QColor(0x8E, 0x24, 0xAA)};
    for (int shelf = 0; shelf < 3; ++shelf) {
        // The shelves start at y 30, 125 and 220, so the last board ends at 300, within the 320
        // pixels of height. Each board lies at y + 70, exactly where the boxes end.
        const int y = 30 + shelf * 95;
        p.fillRect(QRect(20, y + 70, 440, 10), QColor(0x8D, 0x6E, 0x63));
        for (int i = 0; i < 9; ++i) {
            // Shifting by the shelf number makes each row start with a different colour. The index
            // reaches 8 + 2 = 10, so the remainder is needed to stay within the five colours.
            p.setBrush(goods.at((i + shelf) % goods.size()));
            p.setPen(Qt::NoPen);
            // Nine boxes, 38 wide and 48 apart: the first starts at x 30 and the last ends at 452,
            // inside the board that runs from 20 to 460.
            p.drawRoundedRect(QRectF(30 + i * 48, y + 10, 38, 60), 6, 6);
        }
    }
    // Painting has to be finished before the image is encoded.
    p.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// A short voice-like tone as a 16-bit mono WAV: a hum that rises and falls.
QByteArray voiceWav(int seconds)
{
    constexpr int rate = 16000;
    const int samples = rate * seconds;
    // Two bytes a sample: 7 seconds make 112000 samples and 224000 bytes. The buffer may start
    // uninitialised because the loop writes every sample.
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double pitch = 180 + 40 * std::sin(2 * M_PI * 0.5 * t);
        // Swings between 0 and 1 two and a half times a second, which gives the tone its
        // syllable-like pulse.
        const double envelope = 0.5 + 0.5 * std::sin(2 * M_PI * 2.5 * t);
        // The factor 0.3 limits the peak to about 9830 after scaling, well inside the range of
        // qint16.
        const double v = 0.3 * envelope * std::sin(2 * M_PI * pitch * t);
        qToLittleEndian<qint16>(qint16(v * 32767), pcm.data() + 2 * i);
    }
    QByteArray wav;
    // WAV fields are little-endian, so the bytes are set out explicitly rather than copied in the
    // order of the host.
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: a 44-byte header minus 8 is 36, plus
    // the samples. For 7 seconds that is 224036.
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    // The 16-byte format block, in the order the standard fixes: PCM, one channel, sample rate,
    // bytes per second, bytes per frame, bits per sample. A change to the rate or sample width
    // must be carried through all the fields that derive from it.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}
} // namespace

void deliverDueScheduled(Organisation &org)
{
    const QDateTime now = org.now();
    // postScheduled removes from this same table during the loop, so the loop depends on rows()
    // giving a list that the removal does not disturb.
    for (const QJsonObject &item : org.chatScheduled.rows()) {
        if (item.value(QStringLiteral("sendWhenOnline")).toBool())
            continue;
        const QDateTime at = QDateTime::fromString(str(item, "scheduledFor"), Qt::ISODateWithMs);
        // A time equal to now is already due. An item whose time cannot be parsed is never sent
        // from here.
        if (at.isValid() && at <= now)
            postScheduled(org, item);
    }
}

void deliverOnArrival(Organisation &org, const QString &userId)
{
    for (const QJsonObject &item : org.chatScheduled.rows()) {
        // The sender's own heartbeat does not release the item; it waits for somebody else.
        if (!item.value(QStringLiteral("sendWhenOnline")).toBool() || str(item, "senderId") == userId)
            continue;
        // Membership is looked up at this moment, not when the item was made. In a group, the
        // first other member to send a heartbeat releases the message for everyone.
        if (memberIdsOf(org.chatChannels.get(str(item, "channelId"))).contains(userId))
            postScheduled(org, item);
    }
}

// Only the start of the type is compared, so "audio/webm;codecs=opus" gives "audio". Anything
// else, an empty type included, is a "file".
QString chatMediaType(const QByteArray &contentType)
{
    if (contentType.startsWith("image/"))
        return QStringLiteral("image");
    if (contentType.startsWith("audio/"))
        return QStringLiteral("audio");
    if (contentType.startsWith("video/"))
        return QStringLiteral("video");
    return QStringLiteral("file");
}

void addChatMediaRoutes(RouteContext c)
{
    Organisation &org = c.org;
    DemoRouter &r = c.router;

    // The seeded media; loads in the app carry no token.
    r.add(
        "GET", "/media/chat/:file",
        [](DemoRequest &req) {
            // Names are matched exactly and the bytes are generated anew for each request. The
            // handler ends in refuse without a return, so it relies on refuse not returning.
            const QString file = req.param("file");
            if (file == QLatin1String("peshtaxta.jpg"))
                return DemoReply::bytes(shelfJpeg(), "image/jpeg");
            if (file == QLatin1String("ovoz.wav"))
                return DemoReply::bytes(voiceWav(7), "audio/wav");
            refuse(404, QStringLiteral("Fayl topilmadi"));
        },
        PublicMedia);

    // The sender's pending messages in the channel, the soonest first;
    // those waiting for someone to come online last.
    r.add("GET", "/api/chat/channels/:id/schedule", [&org](DemoRequest &req) {
        // Sends what is due first, so the list does not show a message as pending that should
        // already be in the chat.
        deliverDueScheduled(org);
        const QJsonObject channel = channelOfMember(org, req.param("id"), req.user.id);
        QList<QJsonObject> rows;
        for (const QJsonObject &item : org.chatScheduled.rows())
            if (str(item, "channelId") == str(channel, "id") && str(item, "senderId") == req.user.id)
                rows << item;
        std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
            const bool ao = a.value(QStringLiteral("sendWhenOnline")).toBool();
            const bool bo = b.value(QStringLiteral("sendWhenOnline")).toBool();
            // Timed items come before waiting ones, then in order of time. Two waiting items both
            // have a null time and compare equal, so the stable sort leaves them in table order.
            return ao != bo ? !ao : str(a, "scheduledFor") < str(b, "scheduledFor");
        });
        QJsonArray data;
        for (const QJsonObject &item : rows)
            data.append(QJsonObject{
                {QStringLiteral("id"), str(item, "id")},
                {QStringLiteral("text"), str(item, "text")},
                {QStringLiteral("scheduledFor"), item.value(QStringLiteral("scheduledFor"))},
                {QStringLiteral("sendWhenOnline"), item.value(QStringLiteral("sendWhenOnline"))}});
        return DemoReply::data(data);
    });

    r.add("POST", "/api/chat/channels/:id/schedule", [&org](DemoRequest &req) {
        const QJsonObject channel = channelOfMember(org, req.param("id"), req.user.id);
        const Fields f = req.fields();
        const QString text = f.text(QStringLiteral("text"));
        const QString kind = f.optText(QStringLiteral("kind")).value_or(QStringLiteral("TEXT"));
        if (kind != QLatin1String("TEXT"))
            refuse(400, QStringLiteral("kind: faqat TEXT"));
        const bool online = f.optFlag(QStringLiteral("sendWhenOnline")).value_or(false);
        QJsonValue when = QJsonValue::Null;
        // With sendWhenOnline set, scheduledFor is not read at all and is stored as null.
        if (!online) {
            const QString at = f.text(QStringLiteral("scheduledFor"));
            const QDateTime t = QDateTime::fromString(at, Qt::ISODateWithMs);
            if (!t.isValid())
                refuse(400, QStringLiteral("scheduledFor: vaqt noto'g'ri"));
            // Stored in UTC because the listing sorts these times as text: 10:00+05:00 becomes
            // 05:00 UTC. A time without a zone is read as the server's local time. One in the past
            // is accepted and goes out at the next check.
            when = Organisation::iso(t.toUTC());
        }
        const QJsonObject item{{QStringLiteral("id"), org.newId(QStringLiteral("sch"))},
                               {QStringLiteral("channelId"), str(channel, "id")},
                               {QStringLiteral("senderId"), req.user.id},
                               {QStringLiteral("text"), text},
                               {QStringLiteral("scheduledFor"), when},
                               {QStringLiteral("sendWhenOnline"), online},
                               {QStringLiteral("createdAt"), org.nowIso()}};
        org.chatScheduled.put(item);
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(item, "id")}});
    });

    // Only the sender cancels; another's item is as good as absent.
    r.add("DELETE", "/api/chat/scheduled/:id", [&org](DemoRequest &req) {
        // An item that has been delivered is gone from this table, so cancelling it too late gives
        // the same 404.
        const QJsonObject item =
            org.chatScheduled.require(req.param("id"), QStringLiteral("Xabar topilmadi"));
        if (str(item, "senderId") != req.user.id)
            refuse(404, QStringLiteral("Xabar topilmadi"));
        org.chatScheduled.remove(str(item, "id"));
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(item, "id")}});
    });

    r.add("GET", "/api/chat/channels/:id", [&org](DemoRequest &req) {
        const QJsonObject channel = channelOfMember(org, req.param("id"), req.user.id);
        // Direct channels are stored without an ownerId, so no member of one is shown as its
        // owner.
        const QString owner = str(channel, "ownerId");
        QJsonArray members;
        for (const QString &id : memberIdsOf(channel)) {
            const QJsonObject u = org.users.get(id);
            members.append(QJsonObject{{QStringLiteral("userId"), id},
                                       {QStringLiteral("name"), u.value(QStringLiteral("name"))},
                                       {QStringLiteral("isOwner"), id == owner}});
        }
        return DemoReply::data(
            QJsonObject{{QStringLiteral("id"), str(channel, "id")},
                        {QStringLiteral("name"), channel.value(QStringLiteral("name"))},
                        {QStringLiteral("isGroup"), channel.value(QStringLiteral("isGroup")).toBool()},
                        {QStringLiteral("isOwner"), owner == req.user.id},
                        {QStringLiteral("members"), members}});
    });

    // Renaming and adding members are the owner's; anyone may leave a group.
    r.add("PATCH", "/api/chat/channels/:id", [&org](DemoRequest &req) {
        // A copy: the store changes only at the put below, so a refusal at any point before it
        // leaves the group as it was.
        QJsonObject channel = channelOfMember(org, req.param("id"), req.user.id);
        if (!channel.value(QStringLiteral("isGroup")).toBool())
            refuse(400, QStringLiteral("Bu guruh emas"));
        const Fields f = req.fields();
        const QString action = f.text(QStringLiteral("action"));
        const bool owner = str(channel, "ownerId") == req.user.id;
        QStringList members = memberIdsOf(channel);
        if (action == QLatin1String("rename")) {
            if (!owner)
                refuse(403, QStringLiteral("Faqat guruh egasi"));
            channel.insert(QStringLiteral("name"), f.text(QStringLiteral("name")));
        } else if (action == QLatin1String("addMembers")) {
            if (!owner)
                refuse(403, QStringLiteral("Faqat guruh egasi"));
            addMemberIds(org, f.list(QStringLiteral("memberIds")), members);
        } else if (action == QLatin1String("leave")) {
            // Members are kept in order of joining, creator first, which is why the first one left
            // is the longest-standing. When the last member leaves, the row stays with an empty
            // list and no owner, and the membership checks then hide it from everyone.
            members.removeAll(req.user.id);
            // The group passes to the longest-standing member left.
            if (owner)
                channel.insert(QStringLiteral("ownerId"), members.isEmpty() ? QString() : members.first());
        } else {
            refuse(400, QStringLiteral("action: noma'lum"));
        }
        // Common to all three actions; a rename writes the same list back.
        channel.insert(QStringLiteral("members"), QJsonArray::fromStringList(members));
        org.chatChannels.put(channel);
        return DemoReply::data(QJsonObject{{QStringLiteral("id"), str(channel, "id")}});
    });
}
