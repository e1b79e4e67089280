/*
 * Serves the app's update manifest and pictures, and takes uploads of chat files, product images
 * and avatars. An upload is parsed into form fields and one file, then its kind decides who or
 * what it belongs to. Permission and target checks come before the file is stored, so a request
 * refused there leaves nothing in the media store. Product images and avatars also write the new
 * url into their row, while a chat upload only returns it.
 */
#include "routes.h"
#include "views.h"

#include <QJsonObject>

void addMediaRoutes(RouteContext c)
{
    Organisation &org = c.org;
    MediaStore &media = c.media;
    DemoRouter &r = c.router;

    // The update manifest. The demo has no newer build to offer, so it names
    // a version below every real one and the app reports it is up to date.
    r.add(
        "GET", "/app/dorvexa-latest.json",
        [](DemoRequest &) {
            const QJsonObject manifest{{QStringLiteral("version"), QStringLiteral("0.0.0.0.0")},
                                       {QStringLiteral("apkUrl"), QString()},
                                       {QStringLiteral("notes"), QString()}};
            return DemoReply::json(200, manifest);
        },
        Public);

    // Image loads in the app carry no token, so pictures are public.
    r.add(
        "GET", "/media/products/:file",
        [&org](DemoRequest &req) {
            const QString file = req.param("file");
            // The product id is the file name without its extension: "p1.png" gives "p1". The
            // product must exist before a picture is produced, since productPng is given nothing
            // but the id.
            const QString id = file.endsWith(QLatin1String(".png")) ? file.chopped(4) : QString();
            if (!org.products.contains(id))
                refuse(404, QStringLiteral("Rasm topilmadi"));
            return DemoReply::bytes(MediaStore::productPng(id), "image/png");
        },
        Public);

    r.add(
        "GET", "/media/uploads/:name",
        [&media](DemoRequest &req) {
            const auto file = media.upload(req.param("name"));
            if (!file)
                refuse(404, QStringLiteral("Fayl topilmadi"));
            return DemoReply::bytes(file->bytes, file->contentType);
        },
        Public);

    r.add("POST", "/api/upload", [&org, &media](DemoRequest &req) {
        const auto parts = parseMultipart(req.body, req.header("Content-Type"));
        if (!parts)
            refuse(400, QStringLiteral("Forma noto'g'ri"));
        QHash<QString, QString> fields;
        // Points into parts, so it is valid only while parts lives and is unchanged. If a form has
        // several parts named "file" the last one wins, as it does for repeated fields.
        const FormPart *file = nullptr;
        for (const FormPart &p : *parts) {
            if (p.name == QLatin1String("file"))
                file = &p;
            else
                fields.insert(p.name, QString::fromUtf8(p.body));
        }
        // A part that is present but has no bytes is treated like a missing file.
        if (!file || file->body.isEmpty())
            refuse(400, QStringLiteral("Fayl yuborilmadi"));
        const QString kind = fields.value(QStringLiteral("kind"));
        // Chat files go to the channel's members only; the reply names the
        // kind of file for the message that follows.
        if (kind == QLatin1String("chat")) {
            // The channel must exist and list the caller among its members; both are settled
            // before store is called.
            const QJsonObject channel = org.chatChannels.require(fields.value(QStringLiteral("channelId")),
                                                                 QStringLiteral("Suhbat topilmadi"));
            bool member = false;
            for (const QJsonValue &v : channel.value(QStringLiteral("members")).toArray())
                member |= v.toString() == req.user.id;
            if (!member)
                refuse(403, QStringLiteral("Suhbat a'zosi emassiz"));
            const auto url = media.store(file->body, file->contentType, file->fileName);
            if (!url)
                refuse(413, QStringLiteral("Fayl juda katta"));
            return DemoReply::json(200, {{QStringLiteral("url"), *url},
                                         {QStringLiteral("mediaType"), chatMediaType(file->contentType)}});
        }
        // For a product image the row is fetched here, so an unknown product is refused before
        // anything is stored. For an avatar it stays empty until the upload has succeeded.
        QJsonObject target;
        if (kind == QLatin1String("product-image"))
            target = org.products.require(fields.value(QStringLiteral("productId")),
                                          QStringLiteral("Mahsulot topilmadi"));
        else if (kind != QLatin1String("avatar"))
            refuse(400, QStringLiteral("Fayl turi noto'g'ri"));
        const auto url = media.store(file->body, file->contentType, file->fileName);
        if (!url)
            refuse(413, QStringLiteral("Fayl juda katta"));
        if (kind == QLatin1String("avatar")) {
            // An avatar goes to the signed-in user; the form has no say in whose it is. The row is
            // edited as a local object, and put writes it back.
            target = org.users.get(req.user.id);
            target.insert(QStringLiteral("avatarUrl"), *url);
            org.users.put(target);
        } else {
            target.insert(QStringLiteral("imageUrl"), *url);
            org.products.put(target);
        }
        return DemoReply::json(200, {{QStringLiteral("url"), *url}});
    });

    // The demo has no AI key.
    r.add("POST", "/api/ai/vision",
          [](DemoRequest &) { return DemoReply::error(503, QStringLiteral("AI xizmati sozlanmagan")); });
}
