/*
 * Tests importing products from photos, from parsing the recognition reply to the pages the user
 * sees. The flow tests script the picker and the server's replies, then start a flow as a task.
 * Such a flow pauses on each page or sheet it opens, so a test waits for the route, pops it with
 * the result a user would give, and only then awaits the task. Results are read from the
 * navigator's routes, the logged snack texts and the requests the server recorded. The last tests
 * compile the QML pages and click through them in a real window.
 */
#include "../demo/demo_fixture.h"
#include "../products/products_fixture.h"
#include "../profile/profile_fixture.h"
#include "features/ai/ai_import_screen_state.h"
#include "features/ai/ai_rows.h"
#include "features/ai/list_preview_screen_state.h"
#include "qml_harness.h"
#include "scripted_image_picker.h"
#include "test_context.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using profile::SnackLog;
using profile::topRoute;

namespace {

// The app's own wording, expected whatever error text the server sends along with its refusal.
const QString kNotConfigured = QStringLiteral("AI hali sozlanmagan (API kalit yo'q)");

// Text that does not parse gives an empty object rather than a failure, so a typo in a literal
// shows up only in later checks.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// A picker over real picture files; the real re-encoding runs on them.
ScriptedImagePicker &pictures(TestContext &t, int count)
{
    // The reference is taken before the move. Moving the pointer leaves the picker where it is, so
    // the reference stays good for as long as the context keeps the picker.
    auto picker = std::make_unique<ScriptedImagePicker>(t.ctx());
    ScriptedImagePicker &ref = *picker;
    for (int i = 0; i < count; ++i) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = t.dir.path() + QStringLiteral("/photo%1.png").arg(i);
        image.save(path);
        ref.files << path;
    }
    t->provide<ImagePicker>(std::move(picker));
    return ref;
}

// Answers the photo source sheet with the gallery.
void chooseGallery(TestContext &t)
{
    // The sheet opens some time after the task starts, so it must be on top before it is popped.
    // The popped value is the choice the waiting flow receives.
    QTRY_COMPARE(topRoute(t), QStringLiteral("PhotoSourceSheet.qml"));
    t->get<Navigator>().pop(int(ImagePicker::Gallery));
}

QString visionTask(const RecordedRequest &r)
{
    // In a multipart body a field's value follows the blank line after its header and runs to the
    // next carriage return. A part holding "single" therefore yields "single", and a body without
    // the field yields an empty string.
    const QByteArray marker = "name=\"task\"\r\n\r\n";
    const qsizetype at = r.body.indexOf(marker);
    return at < 0 ? QString() : QString::fromUtf8(r.body.mid(at + marker.size()).split('\r').first());
}

// The member pointer picks the column, so one helper serves names, prices and quantities.
QStringList texts(const QList<AiRow> &rows, QString AiRow::*field)
{
    QStringList out;
    for (const AiRow &r : rows)
        out << r.*field;
    return out;
}

} // namespace

// The slots share no members: each one builds the context it needs, so they can run alone or in
// any order.
class TestAiImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Price and quantity texts show the number as the reply wrote it.
    void rowTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QStringList>("quantities");
        // What survives is whether a number was written as whole or not, rather than its exact
        // digits: 12000.0 keeps its ".0", 2.50 becomes 2.5, 1e3 becomes 1000.0 and -0 becomes 0.
        QTest::newRow("written forms")
            << QByteArray(R"({"data":{"rows":[{"name":"Olma","salePrice":12000,"quantity":5},
                            {"name":"Nok","salePrice":12000.0,"quantity":2.50},
                            {"name":"Uzum","salePrice":9.5,"quantity":1e3},
                            {"name":"Anor","salePrice":-0,"quantity":1E-7}]}})")
            << QStringList{"Olma", "Nok", "Uzum", "Anor"} << QStringList{"12000", "12000.0", "9.5", "0"}
            << QStringList{"5", "2.5", "1000.0", "1e-7"};
        // Four entries give three rows, because the bare string is skipped. A name that is not a
        // string turns empty, as do null, boolean and object values. Of the two prices sent as
        // strings, "15,5" stays as written while "narx yoq" is dropped.
        QTest::newRow("other kinds") << QByteArray(
                                            R"({"data":{"rows":[{"name":7,"salePrice":"15,5","quantity":true},
                            "not a row", {"salePrice":null,"quantity":{"n":1}},
                            {"name":"Qo\u0027y\u0020goshti","salePrice":"narx yoq"}]}})")
                                     << QStringList{"", "", "Qo'y goshti"} << QStringList{"15,5", "", ""}
                                     << QStringList{"", "", ""};
        // The escaped key decodes to salePrice and must still be matched to its number. Of the two
        // quantities the later one counts, so 4.0 is expected and not 3.
        QTest::newRow("escaped keys and a repeated key")
            << QByteArray(
                   R"({"data":{"rows":[{"name":"Olma","sale\u0050rice":1.0,"quantity":3,"quantity":4.0}]}})")
            << QStringList{"Olma"} << QStringList{"1.0"} << QStringList{"4.0"};
        // A key opening with a byte-order mark is another key, as parsed.
        QTest::newRow("a key opening with a byte-order mark")
            << QByteArray("{\"data\":{\"rows\":[{\"name\":\"Olma\",\"salePrice\":1.0,\"\xEF\xBB\xBF"
                          "salePrice\":2.50,\"quantity\":3}]}}")
            << QStringList{"Olma"} << QStringList{"1.0"} << QStringList{"3"};
    }
    void rowTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(QStringList, prices);
        QFETCH(QStringList, quantities);
        // Both the parsed data and the raw body go to rowsOf(), because parsed JSON no longer
        // tells 12000 from 12000.0.
        const QJsonObject data = QJsonDocument::fromJson(body).object().value("data").toObject();
        // A sample that fails to parse would give empty data, so this stops the test before the
        // comparisons.
        QVERIFY(!data.isEmpty());
        const QList<AiRow> rows = aiimport::rowsOf(data, body);
        QCOMPARE(texts(rows, &AiRow::name), names);
        QCOMPARE(texts(rows, &AiRow::priceText), prices);
        QCOMPARE(texts(rows, &AiRow::quantityText), quantities);
        // A body that cannot be read again still gives the numbers.
        const QList<AiRow> parsedOnly = aiimport::rowsOf(data, QByteArray(5000, '['));
        // Only the number of rows is compared, since the written form of the numbers cannot be
        // recovered from a body of 5000 open brackets.
        QCOMPARE(parsedOnly.size(), rows.size());
    }

    // With recognition not configured, single and list say so and open
    // nothing; every photo of a match counts as not found and nothing uploads.
    void notConfigured()
    {
        TestContext t;
        SnackLog snacks(t);
        pictures(t, 2);
        t.server.on("POST", "/api/ai/vision",
                    FakeReply::json(503, obj(R"({"error":"AI xizmati sozlanmagan"})")));
        AiImportScreenState state(t.ctx());
        QStringList busyTexts;
        // Records the text at every change while busy. The exact lists compared below therefore
        // also require a single change signal for each busy text.
        connect(&state, &AiImportScreenState::changed, this, [&] {
            if (state.busy())
                busyTexts << state.busyText();
        });

        for (const char *flow : {"single", "list"}) {
            // The two flows differ only in the task started here. Both ask for the photo source
            // first, so both need the sheet answered.
            auto running = QByteArray(flow) == "single" ? state.fromImageTask() : state.fromListTask();
            chooseGallery(t);
            await(std::move(running));
            QVERIFY(!state.busy());
            // value() returns an empty string when nothing was logged, so a missing message fails
            // the comparison instead of reading out of range.
            QCOMPARE(snacks.texts.value(snacks.texts.size() - 1), kNotConfigured);
            // Depth 1 is the base page alone: the sheet is closed and no form or preview has
            // opened.
            QCOMPARE(t->get<Navigator>().depth(), 1);
            snacks.next();
        }
        QCOMPARE(snacks.texts, (QStringList{kNotConfigured, kNotConfigured}));
        QCOMPARE(busyTexts, (QStringList{"AI mahsulotni aniqlamoqda...", "AI ro'yxatni o'qimoqda..."}));

        // Matching does not ask for a photo source, so no sheet is answered before the await.
        await(state.matchImagesTask());
        QCOMPARE(topRoute(t), QStringLiteral("MatchResultDialog.qml"));
        // The dialog gets its counts as route properties, which lets the test read them without
        // loading any QML.
        const QVariantMap counts = t->get<Navigator>().routes().last().properties;
        QCOMPARE(counts.value("attached").toInt(), 0);
        QCOMPARE(counts.value("notFound").toInt(), 2);
        // The first two entries come from the single and list runs above, so the match run starts
        // at index 2.
        QCOMPARE(busyTexts.mid(2), (QStringList{"Biriktirilmoqda 1/2...", "Biriktirilmoqda 2/2..."}));
        QVERIFY(!state.busy());
        QCOMPARE(t.server.count("POST", "/api/upload"), 0);
        const auto sent = t.server.requestsTo("POST", "/api/ai/vision");
        // One request for the single photo, one for the list and one for each of the two matched
        // photos. Index 3 is thus the second match.
        QCOMPARE(sent.size(), 4);
        QCOMPARE(visionTask(sent.at(0)), QStringLiteral("single"));
        QCOMPARE(visionTask(sent.at(3)), QStringLiteral("match"));
        // The copies made for the uploads are gone.
        QCOMPARE(QDir(t.dir.path()).entryList({"picked-*"}, QDir::Files), QStringList());
    }

    // A recognised photo opens the form with the name and the photo.
    void singleOpensTheForm_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << QByteArray(R"({"data":{"name":"Coca-Cola 1L"}})") << "Coca-Cola 1L";
        // A reply without a name is still a success: the form opens with an empty name field.
        QTest::newRow("no name") << QByteArray(R"({"data":{}})") << "";
    }
    void singleOpensTheForm()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        TestContext t;
        SnackLog snacks(t);
        ScriptedImagePicker &picker = pictures(t, 1);
        t.server.on("POST", "/api/ai/vision", FakeReply::text(200, reply, "application/json"));
        AiImportScreenState state(t.ctx());
        auto running = state.fromImageTask();
        // The sheet has to be answered before the form can open, because the picture is chosen
        // first.
        chooseGallery(t);
        QTRY_COMPARE(topRoute(t), QStringLiteral("ProductCreateScreen.qml"));
        QCOMPARE(picker.asked, QStringList{"1 85 1600"});
        const QVariantMap props = t->get<Navigator>().routes().last().properties;
        QCOMPARE(props.value("initialName").toString(), name);
        const QString photo = props.value("initialImagePath").toString();
        // The picked copy has to exist while the form is open, as the form receives only its path.
        // It is checked again after the task ends, when it must be gone.
        QVERIFY(QFile::exists(photo));
        // Popping with true plays the part of a form that created the product, and the flow then
        // reports it.
        t->get<Navigator>().pop(true);
        await(std::move(running));
        QCOMPARE(snacks.texts, QStringList{"Mahsulot yaratildi"});
        QVERIFY(!QFile::exists(photo));
    }

    // A list reply opens the preview with its rows; the count that comes
    // back is shown; an empty list opens nothing.
    void listOpensThePreview()
    {
        TestContext t;
        SnackLog snacks(t);
        pictures(t, 1);
        t.server.on("POST", "/api/ai/vision",
                    FakeReply::text(200, R"({"data":{"rows":[{"name":"Olma","salePrice":12000,"quantity":5},
                                     {"name":"Nok","salePrice":9.5,"quantity":2}]}})",
                                    "application/json"));
        AiImportScreenState state(t.ctx());
        auto running = state.fromListTask();
        chooseGallery(t);
        QTRY_COMPARE(topRoute(t), QStringLiteral("ListPreviewScreen.qml"));
        // The rows travel to the page as variants, so fromVariant() is needed to read them back.
        const QVariantList rows = t->get<Navigator>().routes().last().properties.value("rows").toList();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(AiRow::fromVariant(rows.at(0)).priceText, QStringLiteral("12000"));
        QCOMPARE(AiRow::fromVariant(rows.at(1)).priceText, QStringLiteral("9.5"));
        // The result is the number of products the preview created. Passing 1 although two rows
        // were offered shows that the message uses this result and not the row count.
        t->get<Navigator>().pop(1);
        await(std::move(running));
        QCOMPARE(snacks.texts, QStringList{"1 ta mahsulot yaratildi"});

        // Back from the preview: nothing to say.
        auto again = state.fromListTask();
        chooseGallery(t);
        QTRY_COMPARE(topRoute(t), QStringLiteral("ListPreviewScreen.qml"));
        // A pop without a result is what leaving the preview looks like to the flow. The log must
        // still hold just the earlier message.
        t->get<Navigator>().pop();
        await(std::move(again));
        QCOMPARE(snacks.texts.size(), 1);

        snacks.next();
        // From here on the same path answers with no rows, so the flow has to end by itself after
        // the sheet.
        t.server.on("POST", "/api/ai/vision", FakeReply::json(obj(R"({"data":{"rows":[]}})")));
        auto empty = state.fromListTask();
        chooseGallery(t);
        await(std::move(empty));
        QCOMPARE(snacks.texts.last(),
                 QStringLiteral("Qatorlar topilmadi — aniqroq surat bilan urinib ko'ring"));
        // The sheet has closed and no preview was opened over the base page.
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }

    // Creating the ticked named rows, one after another; what fails stays
    // on the page, as typed and ticked, and is reported.
    void previewCreates_data()
    {
        QTest::addColumn<QList<int>>("statuses"); // per POST, in order
        QTest::addColumn<int>("finished");        // -1: the page stays
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("left");
        // The last column is not read for this case, since the test returns once the page has
        // finished.
        QTest::newRow("all made") << QList<int>{201, 201} << 2 << "" << QStringList();
        // Olma is created and leaves the page. Nok stays because it was refused, and Behi because
        // it was never ticked.
        QTest::newRow("one refused") << QList<int>{201, 400} << -1
                                     << "1 ta mahsulot yaratildi, 1 tasi yaratilmadi: Nomi band"
                                     << QStringList{"Nok", "Behi"};
        // The second POST is still expected after the first is refused, so one failure must not
        // stop the run.
        QTest::newRow("all refused") << QList<int>{400, 400} << -1
                                     << "0 ta mahsulot yaratildi, 2 tasi yaratilmadi: Nomi band"
                                     << QStringList{"Olma", "Nok", "Behi"};
    }
    void previewCreates()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(int, finished);
        QFETCH(QString, message);
        QFETCH(QStringList, left);
        TestContext t;
        SnackLog snacks(t);
        int next = 0;
        t.server.on("POST", "/api/products", [&](const RecordedRequest &) {
            // The counter hands out statuses in the order the requests arrive. A POST beyond the
            // list gets 500, so an unexpected extra request does not pass as a created product.
            const int status = statuses.value(next++, 500);
            return status == 201 ? FakeReply::json(201, obj(R"({"data":{"id":"p1"}})"))
                                 : FakeReply::json(status, obj(R"({"error":"Nomi band"})"));
        });
        // The spaces around Olma test trimming, and Behi has neither price nor quantity.
        const QByteArray body = R"({"data":{"rows":[{"name":" Olma ","salePrice":12000,"quantity":5},
                                   {"name":"Nok","salePrice":9.5,"quantity":2},{"name":"Behi"}]}})";
        ListPreviewScreenState page(t.ctx(),
                                    aiimport::rowsOf(QJsonDocument::fromJson(body)["data"].toObject(), body));
        QCOMPARE(page.title(), QStringLiteral("Topildi: 3 ta"));
        QSignalSpy done(&page, &ListPreviewScreenState::finished);
        // The edits cover three cases: an unticked row, a quantity with a decimal comma and a
        // price that is no number.
        page.setSelected(2, false);
        page.setQuantityText(1, "2,5");
        page.setPriceText(1, "narx");
        await(page.saveTask());
        QVERIFY(!page.saving());

        const auto sent = t.server.requestsTo("POST", "/api/products");
        // Two of the three rows are sent whatever the replies are, because Behi was unticked.
        QCOMPARE(sent.size(), 2);
        const QJsonObject first = sent.at(0).json.toObject();
        // The name is sent without the spaces it has on the page.
        QCOMPARE(first.value("name"), QJsonValue("Olma"));
        QCOMPARE(first.value("salePrice"), QJsonValue(12000));
        QCOMPARE(first.value("initialQuantity"), QJsonValue(5));
        // The price text "narx" does not parse and is sent as 0, while the quantity "2,5" on the
        // same row is sent as 2.5.
        QCOMPARE(sent.at(1).json.toObject().value("salePrice"), QJsonValue(0));
        QCOMPARE(sent.at(1).json.toObject().value("initialQuantity"), QJsonValue(2.5));
        // When everything was created, the page reports the count through its signal and shows no
        // message itself.
        if (finished >= 0) {
            QCOMPARE(done.size(), 1);
            QCOMPARE(done.first().first().toInt(), finished);
            QVERIFY(snacks.texts.isEmpty());
            return;
        }
        // With rows left over the page must not finish, and the single message carries both counts
        // and the server's reason.
        QCOMPARE(done.size(), 0);
        QCOMPARE(snacks.texts, QStringList{message});
        QStringList names;
        for (const AiRow &r : page.rowList())
            names << r.name.trimmed();
        QCOMPARE(names, left);
        // Nok is left in both cases that get this far, at index 0 when Olma was created and at
        // index 1 when it was not.
        const AiRow &nok = page.rowList().at(left.indexOf("Nok"));
        QVERIFY(nok.selected);
        QCOMPARE(nok.priceText, QStringLiteral("narx"));
        QCOMPARE(nok.quantityText, QStringLiteral("2,5"));
        // Behi comes last in both cases and must still be unticked.
        QVERIFY(!page.rowList().last().selected);
    }

    // Nothing ticked with a name: a word, and nothing is sent.
    void previewNeedsANamedTickedRow()
    {
        TestContext t;
        SnackLog snacks(t);
        // Each row fails for a different reason: the first is ticked but its name is only spaces,
        // and the second has a name but is not ticked.
        ListPreviewScreenState page(t.ctx(), {AiRow{"  ", "1", "1", true}, AiRow{"Olma", "1", "1", false}});
        await(page.saveTask());
        QCOMPARE(snacks.texts, QStringList{"Kamida bitta qator tanlang"});
        QCOMPARE(t.server.count("POST", "/api/products"), 0);
    }

    // Matched photos become the products' images; leaving the page stops
    // the run before the next photo.
    void matchAttaches()
    {
        TestContext t;
        pictures(t, 3);
        int asked = 0;
        t.server.on("POST", "/api/ai/vision", [&](const RecordedRequest &) {
            ++asked;
            // The second of the three photos gets a reply without a product, which gives the 2
            // attached and 1 not found expected below.
            return asked == 2 ? FakeReply::json(obj(R"({"data":{}})"))
                              : FakeReply::json(obj(R"({"data":{"productId":"p7"}})"));
        });
        t.server.on("POST", "/api/upload", FakeReply::json(obj(R"({"url":"/media/p7.jpg"})")));
        {
            // The state is destroyed at the end of this block, so the dialog and its counts are
            // checked without it.
            AiImportScreenState state(t.ctx());
            await(state.matchImagesTask());
        }
        QCOMPARE(topRoute(t), QStringLiteral("MatchResultDialog.qml"));
        const QVariantMap counts = t->get<Navigator>().routes().last().properties;
        QCOMPARE(counts.value("attached").toInt(), 2);
        QCOMPARE(counts.value("notFound").toInt(), 1);
        const auto uploads = t.server.requestsTo("POST", "/api/upload");
        QCOMPARE(uploads.size(), 2);
        // The product id from the recognition reply must travel with the uploaded picture.
        QVERIFY(uploads.first().body.contains("name=\"productId\"\r\n\r\np7"));
        t->get<Navigator>().pop();

        // The second run starts from a clean count and an empty request log, so that its numbers
        // stand alone.
        asked = 0;
        t.server.requests.clear();
        t.server.on("POST", "/api/ai/vision", [&](const RecordedRequest &) {
            ++asked;
            FakeReply reply = FakeReply::json(obj(R"({"data":{"productId":"p7"}})"));
            // The delay keeps the first request open long enough for the state to be destroyed
            // while it is under way.
            reply.delayMs = 200;
            return reply;
        });
        auto state = std::make_unique<AiImportScreenState>(t.ctx());
        auto running = state->matchImagesTask();
        // Waits until the server has the first request. Destroying the state earlier would test a
        // run that had not yet asked anything.
        QTRY_COMPARE(asked, 1);
        QCOMPARE(state->busyText(), QStringLiteral("Biriktirilmoqda 1/3..."));
        // Stands for leaving the page. The task outlives the state and must still come to an end,
        // which the next line awaits.
        state.reset();
        await(std::move(running));
        // A second request would arrive late, so the network has to settle before the count is
        // trusted. Depth 1 then shows that no result dialog was opened.
        QTRY_VERIFY(networkIdle(t));
        QCOMPARE(asked, 1);
        QCOMPARE(t->get<Navigator>().depth(), 1);
    }

    // The demo back office answers as one without an AI key.
    void demoHasNoKey()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // The flow runs on the demo's application context, so the picker is provided there instead
        // of through pictures().
        auto picker = std::make_unique<ScriptedImagePicker>(*d.app);
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = d.t.dir.path() + QStringLiteral("/list.png");
        QVERIFY(image.save(path));
        picker->files << path;
        d.app->provide<ImagePicker>(std::move(picker));
        // The history may already hold messages, so the flow's own one is looked up at the index
        // that was free before it started.
        const qsizetype before = d.app->get<Snackbar>().history().size();
        AiImportScreenState state(*d.app);
        auto running = state.fromListTask();
        Navigator &navigator = d.app->get<Navigator>();
        // Depth 2 means that the source sheet lies over the base page and is ready to be answered.
        QTRY_COMPARE(navigator.depth(), 2);
        navigator.pop(int(ImagePicker::Gallery));
        await(std::move(running));
        QCOMPARE(d.app->get<Snackbar>().history().value(before), kNotConfigured);
        QCOMPARE(navigator.depth(), 1);
    }

    // The pages, sheet and dialog the flows open compile.
    void routesCompile()
    {
        TestContext t;
        QQmlEngine engine;
        t->attach(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        for (const QUrl &url :
             {AiImportScreenState::screenUrl(), AiImportScreenState::sourceSheetUrl(),
              AiImportScreenState::listPreviewUrl(), AiImportScreenState::matchResultUrl()}) {
            // Nothing is created here, only compiled, and a failure prints the component's own
            // error text.
            QQmlComponent component(&engine, url);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        }
        QmlHarness qml;
        // Different counts for the two lines show that neither line displays the other's number.
        QVERIFY(qml.load("import Dorvexa.Ai\nMatchResultDialog { attached: 1; notFound: 2 }"));
        QCOMPARE(qml.find("attachedLine")->property("text").toString(), QStringLiteral("Biriktirildi: 1 ta"));
        QCOMPARE(qml.find("notFoundLine")->property("text").toString(),
                 QStringLiteral("Mos mahsulot topilmadi: 2 ta"));
        QVERIFY(qml.load("import Dorvexa.Ai\nPhotoSourceSheet { cameraAvailable: false }"));
        QTRY_VERIFY(qml.find("galleryRow"));
        // Without a camera the row is still present but cannot be chosen.
        QVERIFY(!qml.find("cameraRow")->isEnabled());
        // Checked after both loads, so a QML warning from either one fails the test.
        QVERIFY2(qml.warnings.isEmpty(), qPrintable(qml.warnings.join('\n')));
    }

    // The products tab opens the page and reloads when it closes.
    void openedFromTheProductsTab()
    {
        TestContext t;
        t.server.on("GET", "/api/products", products::listReply(products::numbered(3)));
        t.server.on("GET", "/api/groups", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        auto tab = products::started();
        QVERIFY(tab);
        // The tab has already loaded by now, so the reload is measured against this count.
        const int loads = t.server.count("GET", "/api/products");
        tab->openAiImport();
        QTRY_COMPARE(topRoute(t), QStringLiteral("AiImportScreen.qml"));
        t->get<Navigator>().pop();
        QTRY_COMPARE(t.server.count("GET", "/api/products"), loads + 1);
        // Lets the reload finish before the tab and the context are destroyed at the end of the
        // test.
        QTRY_VERIFY(!tab->loading() && networkIdle(t));
    }

    // The page in a window, busy, in both looks; then the preview page with
    // the rows' texts. DORVEXA_SCREENSHOTS=<folder> keeps pictures of both.
    void pagesInAWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "Light";
        QTest::newRow("dark") << "Dark";
    }
    void pagesInAWindow()
    {
        QFETCH(QString, theme);
        TestContext t;
        pictures(t, 1);
        // The busy overlay has to stay up while it is checked and pictured, so the reply is held
        // back.
        t.server.on("POST", "/api/ai/vision", FakeReply::stall());
        QmlHarness qml;
        QString error;
        // The theme name fills the single placeholder, and Theme.dark is set from it so that the
        // app's colours follow the Material theme.
        const QString source = QStringLiteral(R"(
            import QtQuick
            import QtQuick.Controls
            import QtQuick.Controls.Material
            import Dorvexa.Ai
            import Dorvexa.Ui
            ApplicationWindow {
                width: 1024; height: 700
                Material.theme: Material.%1
                Material.primary: Theme.primary
                Material.accent: Theme.primary
                color: Theme.background
                Component.onCompleted: Theme.dark = Material.theme === Material.Dark
                function showPreview(rows) { stack.push(preview, {rows: rows}) }
                Component {
                    id: preview
                    ListPreviewScreen {}
                }
                StackView {
                    id: stack
                    objectName: "stack"
                    anchors.fill: parent
                    initialItem: AiImportScreen {}
                }
            })")
                                   .arg(theme);
        auto window = qml.show(source.toUtf8(), &error);
        QVERIFY2(window, qPrintable(error));
        QQuickItem *card = findItem(window.get(), "listCard");
        QVERIFY(card);
        clickItem(window.get(), card);
        chooseGallery(t);
        QQuickItem *overlay = nullptr;
        // The overlay appears only after the picture is chosen, so the lookup is repeated until it
        // finds the item. The inner parentheses mark the assignment as intended.
        QTRY_VERIFY((overlay = findItem(window.get(), "aiBusy")));
        QCOMPARE(findItem(window.get(), "busyText")->property("text").toString(),
                 QStringLiteral("AI ro'yxatni o'qimoqda..."));
        // A disabled card keeps a second run from being started while one is under way.
        QVERIFY(!card->isEnabled());
        saveScreenshot(window.get(), "ai-import-busy-" + theme.toLower());

        // The preview page as the list flow opens it.
        const QVariantList rows{AiRow{"Olma", "12000", "5", true}.toMap(),
                                AiRow{"Nok", "9.5", "2", true}.toMap()};
        // The list flow is still waiting for its reply, so the preview is pushed by hand. A QML
        // function's untyped parameter is passed as a QVariant.
        QMetaObject::invokeMethod(window.get(), "showPreview", Q_ARG(QVariant, QVariant(rows)));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findItem(window.get(), "previewRow_1")));
        // Searches inside the row, because each row has a field with this same object name.
        QCOMPARE(findItem(row, "priceField")->property("text").toString(), QStringLiteral("9.5"));
        QCOMPARE(findItem(findItem(window.get(), "previewRow_0"), "priceField")->property("text").toString(),
                 QStringLiteral("12000"));
        // Clicks reach the page once it has slid in.
        QTRY_VERIFY(!window->findChild<QObject *>("stack")->property("busy").toBool());
        saveScreenshot(window.get(), "ai-preview-" + theme.toLower());

        // Nok unticked: only Olma is sent.
        t.server.on("POST", "/api/products", FakeReply::json(201, obj(R"({"data":{"id":"p1"}})")));
        clickItem(window.get(), findItem(row, "rowCheck"));
        // The untick must have taken effect before the create button is clicked, or Nok could be
        // sent as well.
        QTRY_VERIFY(!findItem(row, "rowCheck")->property("checked").toBool());
        clickItem(window.get(), findItem(window.get(), "createButton"));
        // Waits for the request to arrive, which shows that the click reached the button and
        // started the save.
        QTRY_COMPARE(t.server.count("POST", "/api/products"), 1);
        QTRY_VERIFY(findItem(window.get(), "createButton")->isEnabled()); // the save has ended
        const QJsonObject sent = t.server.requestsTo("POST", "/api/products").first().json.toObject();
        QCOMPARE(sent.value("name"), QJsonValue("Olma"));
        // The row held the price as the text "12000", and the request must carry it as a number.
        QCOMPARE(sent.value("salePrice"), QJsonValue(12000));
        QCOMPARE(sent.value("initialQuantity"), QJsonValue(5));
        // Closing the window first means that warnings raised while the pages are torn down are
        // counted too.
        window.reset();
        QVERIFY2(qml.warnings.isEmpty(), qPrintable(qml.warnings.join('\n')));
    }
};

// Supplies main() with an application object, which the QML windows above need.
QTEST_MAIN(TestAiImport)
#include "test_ai_import.moc"
