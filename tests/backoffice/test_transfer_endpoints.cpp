/*
 * Exercises the export download and the import upload against a scripted server, checking the file
 * on disk, the request on the wire and the text the user reads. Each test builds its own
 * TestContext, scripts the reply for one path, awaits the endpoint call and then compares the
 * result with what the server recorded. The two tables write a reply as a status followed by its
 * body, or as "drop" for a lost connection, and rows::replyOf turns that into the scripted answer.
 * The last test feeds damaged bodies to the import and to the history document reader.
 */
#include "backoffice/transfer_endpoints.h"
#include "endpoint_rows.h"
#include "features/documents/doc_history_row.h"
#include "file_mode.h"
#include "test_context.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace test_transfer_endpoints {
namespace {
// Expected both when the connection drops and when the picked file is gone: the import has one
// text for the two cases.
const QString kImportNet = QStringLiteral("Import qilinmadi — fayl noto'g'ri yoki tarmoq xatosi");

// Draws from all 256 byte values, so a text conversion or a newline translation on the way would
// alter the content and fail the comparison.
QByteArray randomBytes(int size)
{
    // Leaving the buffer uninitialised is fine because the loop overwrites each byte before it is
    // returned.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// A file that cannot be opened gives a marker text and not an empty array, so it cannot be
// mistaken for an empty file in a comparison.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// QVERIFY leaves only the function it stands in: when the open fails the test is marked failed,
// but the calling test body goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parents, which the import test needs for its "pick" folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TransferEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The export replaces an older one; the catalogue with its purchase
    // prices is the user's alone, however open the old file and its folder
    // were left.
    void exportSavesTheServedBytesOverAnOldFile()
    {
        TestContext t;
        // The new content is 300 KiB and the old file 400 KiB, so writing over it without
        // truncating would leave a 100 KiB tail of 'x' and fail the content check.
        const QByteArray served = randomBytes(300 * 1024);
        t.server.on("GET", "/api/products/export",
                    FakeReply::text(200, served,
                                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
        const QString target = t->options().tempDir + "/mahsulotlar.xlsx";
        writeFile(target, QByteArray(400 * 1024, 'x'));
        // Qt's permission flags use one hex digit each for owner, user, group and other: 0x6644
        // lets group and others read the old file, and 0x7755 lets them list and enter the folder.
        QFile::setPermissions(target, QFileDevice::Permissions(0x6644));
        QFile::setPermissions(t->options().tempDir, QFileDevice::Permissions(0x7755));

        qint64 lastDone = 0;
        // The progress callback keeps the highest count seen, so the check below needs the full
        // size to be reported at some point but not a particular number of calls.
        const WriteResult r = await(TransferEndpoints::of(t.ctx()).downloadExport(
            "products/export", "mahsulotlar.xlsx",
            [&](qint64 done, qint64) { lastDone = qMax(lastDone, done); }));

        QVERIFY2(!r.hasError(), qPrintable(r.errorText()));
        QCOMPARE(r.text("path"), QFileInfo(target).absoluteFilePath());
        QCOMPARE(readFile(target), served);
        QCOMPARE(readableByOthers(target), QString());
        QCOMPARE(lastDone, qint64(served.size()));
        QCOMPARE(t.server.last().method, QByteArray("GET"));
        QCOMPARE(t.server.last().path, QStringLiteral("/api/products/export"));
    }

    // An unsaved export names the status in its text, except that 502 gives the shared server text
    // and a lost connection the network text. The server's own "topilmadi" is not passed on.
    void exportFailures_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("404 with an error object") << R"(404 {"error":"topilmadi"})"
                                                  << "Yuklab olinmadi (404)";
        QTest::newRow("403 empty") << "403"
                                   << "Yuklab olinmadi (403)";
        // A success status with nothing in it counts as a failure; otherwise an empty file would
        // be saved as the export.
        QTest::newRow("200 without a body") << "200"
                                            << "Yuklab olinmadi (200)";
        QTest::newRow("502") << "502 {}" << WriteRule::kServer;
        QTest::newRow("transport fault") << "drop"
                                         << "Tarmoq xatosi — internet kerak";
    }
    void exportFailures()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        TestContext t;
        t.server.on("GET", "/api/counterparties/export", rows::replyOf(reply));
        const WriteResult r = await(
            TransferEndpoints::of(t.ctx()).downloadExport("counterparties/export", "kontragentlar.csv"));
        QCOMPARE(r.errorText(), error);
        // A caller can rely on "path" being there only after a successful save, and a failed
        // download leaves no file under the target name.
        QVERIFY(!r.values.contains("path"));
        QVERIFY(!QFile::exists(t->options().tempDir + "/kontragentlar.csv"));
    }

    // A file that cannot be written is the computer's fault, not the network's.
    void exportThatCannotBeSavedSaysSo()
    {
        TestContext t;
        t.server.on("GET", "/api/products/export", FakeReply::text(200, "bytes", "application/octet-stream"));
        // A folder where the file should go: nothing may replace it, whoever runs the test.
        const QString target = t->options().tempDir + "/mahsulotlar.xlsx";
        // The inner folder keeps the target from being empty, so even a plain directory removal
        // would fail.
        QVERIFY(QDir().mkpath(target + "/inside"));

        const WriteResult r =
            await(TransferEndpoints::of(t.ctx()).downloadExport("products/export", "mahsulotlar.xlsx"));
        QVERIFY2(r.errorText().startsWith("Fayl saqlanmadi: "), qPrintable(r.errorText()));
        // The reason after the prefix differs between systems, so the test asks only that there is
        // one.
        QVERIFY(r.errorText().size() > QStringLiteral("Fayl saqlanmadi: ").size());
        QVERIFY(QFileInfo(target).isDir());
    }

    void importStreamsTheFile()
    {
        TestContext t;
        // 1048583 bytes: the odd 7 past 1 MiB make the last block a short one, which must be sent
        // as well.
        const QByteArray bytes = randomBytes(1024 * 1024 + 7);
        const QString file = t.dir.path() + "/pick/tovarlar.xlsx";
        writeFile(file, bytes);
        t.server.on("POST", "/api/products/import", FakeReply::json(QJsonObject{{"created", 2}}));

        qint64 sent = 0;
        const ImportResult r = await(TransferEndpoints::of(t.ctx()).uploadImport(
            "products/import", file, [&](qint64 done, qint64) { sent = qMax(sent, done); }));

        QVERIFY(!r.error);
        QCOMPARE(r.created, qint64(2));
        const RecordedRequest req = t.server.last();
        QCOMPARE(req.method, QByteArray("POST"));
        QCOMPARE(req.path, QStringLiteral("/api/products/import"));
        QCOMPARE(req.header("content-type"), QByteArray("application/octet-stream"));
        // The length is announced up front, here "1048583", and the body is therefore not sent in
        // chunked encoding.
        QCOMPARE(req.header("content-length"), QByteArray::number(bytes.size()));
        QVERIFY(!req.hasHeader("transfer-encoding"));
        QCOMPARE(req.body, bytes);
        QCOMPARE(sent, qint64(bytes.size()));
    }

    // Counts are taken only from a 200 reply holding an object. The failure rows expect zero
    // counts and no row errors, whatever numbers the body carries.
    void importResults_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error"); // "<none>" for no text
        QTest::addColumn<int>("created");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QStringList>("errors");

        QTest::newRow("counts") << R"(200 {"created":3,"skipped":1,"errors":[]})"
                                << "<none>" << 3 << 1 << QStringList{};
        QTest::newRow("absent and null") << R"(200 {"created":null,"errors":null})"
                                         << "<none>" << 0 << 0 << QStringList{};
        // Fractions are cut, not rounded: 2.9 gives 2, where rounding would give 3.
        QTest::newRow("fractions dropped") << R"(200 {"created":2.9,"skipped":1.2})"
                                           << "<none>" << 2 << 1 << QStringList{};
        // Six entries go in and six texts come out in the same order: strings as they are, numbers
        // in short form, an object as compact JSON, null and true as words.
        QTest::newRow("errors become texts")
            << R"(200 {"created":0,"errors":["Qator 2: nom kerak",7,0.1,{"row":3},null,true]})"
            << "<none>" << 0 << 0
            << QStringList{"Qator 2: nom kerak", "7", "0.1", R"({"row":3})", "null", "true"};
        // Counts are read at the top level only, so a 5 inside "data" leaves created at 0 without
        // raising an error.
        QTest::newRow("data is not read") << R"(200 {"data":{"created":5}})"
                                          << "<none>" << 0 << 0 << QStringList{};
        QTest::newRow("400 error text") << R"(400 {"error":"Ustunlar topilmadi","created":4})"
                                        << "Ustunlar topilmadi" << 0 << 0 << QStringList{};
        QTest::newRow("400 empty object") << "400 {}"
                                          << "Import xatosi" << 0 << 0 << QStringList{};
        QTest::newRow("400 error not a text") << R"(400 {"error":5})"
                                              << "Import xatosi" << 0 << 0 << QStringList{};
        QTest::newRow("400 not JSON") << "400 bad file"
                                      << "Import xatosi" << 0 << 0 << QStringList{};
        QTest::newRow("200 not an object") << "200 [1]"
                                           << "Import xatosi" << 0 << 0 << QStringList{};
        // Only 200 is a success for an import: a 201 with a readable count still ends in the
        // general import error.
        QTest::newRow("201 counts") << R"(201 {"created":3})"
                                    << "Import xatosi" << 0 << 0 << QStringList{};
        QTest::newRow("500") << "500 {}" << WriteRule::kServer << 0 << 0 << QStringList{};
        QTest::newRow("transport fault") << "drop" << kImportNet << 0 << 0 << QStringList{};
    }
    void importResults()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QFETCH(int, created);
        QFETCH(int, skipped);
        QFETCH(QStringList, errors);
        TestContext t;
        const QString file = t.dir.path() + "/k.csv";
        writeFile(file, "name;phone\nAli;901234567\n");
        t.server.on("POST", "/api/counterparties/import", rows::replyOf(reply));
        const ImportResult r =
            await(TransferEndpoints::of(t.ctx()).uploadImport("counterparties/import", file));
        QCOMPARE(r.error.value_or("<none>"), error);
        QCOMPARE(r.created, qint64(created));
        QCOMPARE(r.skipped, qint64(skipped));
        QCOMPARE(r.errors, errors);
    }

    void importOfAVanishedFileSendsNothing()
    {
        TestContext t;
        // The server is ready to answer with created 1, so a result of 0 and an empty request list
        // show that the upload stopped before the network.
        t.server.on("POST", "/api/products/import", FakeReply::json(QJsonObject{{"created", 1}}));
        const ImportResult r = await(
            TransferEndpoints::of(t.ctx()).uploadImport("products/import", t.dir.path() + "/gone.xlsx"));
        QCOMPARE(r.error.value_or("<none>"), kImportNet);
        QCOMPARE(r.created, qint64(0));
        QCOMPARE(t.server.requests.size(), 0);
    }

    void malformedRepliesNeverCrash()
    {
        TestContext t;
        const QString file = t.dir.path() + "/k.csv";
        writeFile(file, "a");
        for (const QByteArray &body : rows::malformedBodies()) {
            // The same bodies as import replies, and as history documents.
            for (int status : {200, 400}) {
                t.server.on("POST", "/api/x/import", FakeReply::text(status, body, "application/json"));
                const ImportResult r = await(TransferEndpoints::of(t.ctx()).uploadImport("x/import", file));
                // Whatever the body, a result with an error must carry no counts and no row
                // errors; a body that happens to be readable may pass without one.
                QVERIFY(!r.error || (r.created == 0 && r.skipped == 0 && r.errors.isEmpty()));
            }
            // Text that does not parse gives a null document, whose object() is empty, so the
            // reader still gets one empty object to cope with.
            const QJsonDocument doc = QJsonDocument::fromJson(body);
            const QJsonArray docs = doc.isArray() ? doc.array() : QJsonArray{doc.object()};
            for (const QJsonValue &d : docs) {
                if (const auto read = StockDocument::fromJson(d.toObject()))
                    (void)DocHistoryRow::of(*read, true);
                // Looks one level down too, so a document wrapped as {"data": {...}} also reaches
                // the reader; a value that is no object arrives as an empty one.
                for (const QJsonValue &v : d.toObject())
                    if (const auto read = StockDocument::fromJson(v.toObject()))
                        (void)DocHistoryRow::of(*read, true);
            }
        }
    }
};

} // namespace test_transfer_endpoints

using test_transfer_endpoints::TransferEndpointsTest;
QTEST_MAIN(TransferEndpointsTest)
#include "test_transfer_endpoints.moc"
