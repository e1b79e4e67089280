/*
 * Uploads one picture through ProductEndpoints several times and compares what arrived or was
 * stored. The first test reads the raw requests kept by a fake server, and the second reads the
 * product's imageUrl from the demo back office. Both keep the same order: two uploads under one
 * ActionKey, then one under a fresh key, so that a retry and a new action can be told apart.
 */
#include "../demo/demo_fixture.h"
#include "backoffice/product_endpoints.h"
#include "backoffice/upload_files.h"

#include <QFile>
#include <QtTest>

namespace {
QString picture(const QTemporaryDir &dir)
{
    // The QFile closes when it goes out of scope, so the bytes are on disk before an upload reads
    // the path.
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(pngBytes(40, 30, Qt::darkCyan));
    return path;
}
} // namespace

// An upload tried again under its action's key sends the very same bytes,
// so a back office that honours keys replays its first answer.
class UploadReplayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void attemptsUnderOneKeySendOneBody()
    {
        TestContext t;
        t.server.honourKeys = true;
        t.server.on("POST", "/api/upload", FakeReply::json(QJsonObject{{"url", "/media/uploads/a.png"}}));
        const QString path = picture(t.dir);
        auto &products = ProductEndpoints::of(t.ctx());
        const ActionKey key;
        QVERIFY(await(products.uploadProductImage("p1", path, key)));
        QVERIFY(await(products.uploadProductImage("p1", path, key)));
        QVERIFY(await(products.uploadProductImage("p1", path, ActionKey())));

        const auto sent = t.server.requestsTo("POST", "/api/upload");
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[1].body, sent[0].body);
        QCOMPARE(sent[1].header("Content-Type"), sent[0].header("Content-Type"));
        // The boundary is derived from the key. A random one would change the header and the body
        // on a retry, even with the same picture.
        QCOMPARE(sent[0].header("Content-Type"), "multipart/form-data; boundary=" + multipartBoundary(key));
        QVERIFY(sent[0].body.contains(pngBytes(40, 30, Qt::darkCyan)));
        // Another action is another body.
        QVERIFY(sent[2].body != sent[0].body);
        // Three requests arrived but two were handled: the second was answered by replay, the
        // third came under a new key.
        QCOMPARE(t.server.handled("POST", "/api/upload"), 2);
    }

    // The demo back office refuses a key sent again with another body.
    void demoBackOfficeReplaysARetriedUpload()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        const QString path = picture(d.t.dir);
        auto &products = ProductEndpoints::of(*d.app);
        const ActionKey key;
        QVERIFY(await(products.uploadProductImage("prd-000010", path, key)));
        // Read before the retry, because both later checks compare against this value.
        const QString first =
            d.server->organisation().products.get("prd-000010").value("imageUrl").toString();
        QVERIFY(!first.isEmpty());
        QVERIFY(await(products.uploadProductImage("prd-000010", path, key)));
        // Replayed, not stored again.
        QCOMPARE(d.server->organisation().products.get("prd-000010").value("imageUrl").toString(), first);
        QVERIFY(await(products.uploadProductImage("prd-000010", path, ActionKey())));
        QVERIFY(d.server->organisation().products.get("prd-000010").value("imageUrl").toString() != first);
    }
};

QTEST_MAIN(UploadReplayTest)
#include "test_upload_replay.moc"
