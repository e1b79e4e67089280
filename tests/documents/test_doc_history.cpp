/*
 * Tests the document history from a single row's texts up to the working screen. JSON documents
 * are read as StockDocument and turned into DocHistoryRow texts; DocHistoryScreenState runs a
 * loader and exposes rows, status and loading; the QML screen shows them. Loaders come either as a
 * name or as a C++ coroutine wrapped in DocHistoryLoader, and both kinds are exercised against the
 * scripted server. Several tests turn on the difference between a failed read, an empty list and a
 * failed refresh that keeps the old rows.
 */
#include "backoffice/records/record_reader.h"
#include "backoffice/repository_frame.h"
#include "features/documents/doc_history_row.h"
#include "features/documents/doc_history_screen_state.h"
#include "qml_harness.h"
#include "test_context.h"

#include <QJsonDocument>
#include <QtTest>

// Runs in America/New_York (see CMakeLists.txt): local time is neither UTC
// nor Tashkent, and March 5 is still on standard time (UTC-5).
namespace {
// Thousands are grouped with a no-break space, U+00A0, which looks like a plain space but does not
// compare equal to one. Expected totals must be built with this constant.
const QString kSpace = QString(QChar(0x00A0));

// Text that is not a JSON object gives an empty object instead of an error, so a typing slip in a
// table row shows up as missing fields.
QJsonObject doc(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QJsonArray docs(std::initializer_list<QJsonObject> list)
{
    QJsonArray out;
    for (const auto &o : list)
        out.append(o);
    return out;
}

// A label that is absent and one that is not visible both give "<hidden>". Visibility here is the
// effective one, so a label inside a hidden parent counts as hidden too.
QString textOf(QQuickItem *row, const char *name)
{
    QQuickItem *label = row->findChild<QQuickItem *>(QString::fromLatin1(name));
    return label && label->isVisible() ? label->property("text").toString() : QStringLiteral("<hidden>");
}

// Walks the visual tree breadth first through childItems, because list delegates are visual
// children and need not be QObject children of the window. The sort by y then gives the order seen
// on screen, as the order of child items is not tied to it. The y values are relative to the
// parent, so the order holds for rows that share one parent.
QList<QQuickItem *> visibleRows(QQuickWindow *window)
{
    QList<QQuickItem *> rows;
    QList<QQuickItem *> todo{window->contentItem()};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        if (item->objectName() == QLatin1String("historyRow") && item->isVisible())
            rows << item;
        todo << item->childItems();
    }
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return rows;
}
} // namespace

class DocHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowTexts_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<bool>("showTotal");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("total");

        // 07:30 UTC is 02:30 in New York at UTC-5. The total 1234567.4 rounds down to 1234567 and
        // is then grouped as 1 234 567.
        QTest::newRow("full row")
            << R"({"number":12,"date":"2025-03-05T07:30:00Z","warehouse":{"name":"Asosiy"},
                                         "_count":{"items":4},"total":1234567.4})"
            << true << "12"
            << "05.03.2025 02:30:00 · Asosiy"
            << "4 ta mahsulot"
            << "1" + kSpace + "234" + kSpace + "567 so'm";
        // In July New York is at UTC-4, so 12:00:05 UTC shows as 08:00:05. The 250 milliseconds
        // are dropped.
        QTest::newRow("summer time") << R"({"date":"2025-07-01T12:00:05.250Z"})" << true << ""
                                     << "01.07.2025 08:00:05"
                                     << "0 ta mahsulot"
                                     << "";
        // 07:30 at +05:00 is 02:30 UTC, which is 21:30 on the day before in New York. The offset
        // in the text is honoured and the date moves with it.
        QTest::newRow("Tashkent offset") << R"({"date":"2025-03-05T07:30:00+05:00"})" << true << ""
                                         << "04.03.2025 21:30:00"
                                         << "0 ta mahsulot"
                                         << "";
        // Without a zone the time is shown as written; reading it as UTC would give 02:30.
        QTest::newRow("no zone is local") << R"({"date":"2025-03-05T07:30:00"})" << true << ""
                                          << "05.03.2025 07:30:00"
                                          << "0 ta mahsulot"
                                          << "";
        // A date text that cannot be read leaves its place empty but keeps the separator, so the
        // title starts with " · ".
        QTest::newRow("unreadable date, warehouse")
            << R"({"date":"kecha","warehouse":{"name":"Ombor 2"}})" << true << ""
            << " · Ombor 2"
            << "0 ta mahsulot"
            << "";
        // An empty warehouse name takes its separator away with it, unlike the unreadable date
        // above.
        QTest::newRow("empty warehouse name")
            << R"({"date":"2025-03-05T07:30:00Z","warehouse":{"name":""}})" << true << ""
            << "05.03.2025 02:30:00"
            << "0 ta mahsulot"
            << "";
        // Rounding comes before grouping: 999.5 becomes 1000, which then needs a separator. The
        // number may be a text such as "K-7" as well as a figure.
        QTest::newRow("half rounds up") << R"({"number":"K-7","total":999.5})" << true << "K-7"
                                        << ""
                                        << "0 ta mahsulot"
                                        << "1" + kSpace + "000 so'm";
        QTest::newRow("million") << R"({"total":1000000})" << true << ""
                                 << ""
                                 << "0 ta mahsulot"
                                 << "1" + kSpace + "000" + kSpace + "000 so'm";
        // A total of zero is shown as no text, not as "0 so'm", and the negative total below is
        // treated the same way.
        QTest::newRow("zero total") << R"({"total":0})" << true << ""
                                    << ""
                                    << "0 ta mahsulot"
                                    << "";
        QTest::newRow("negative total") << R"({"total":-5})" << true << ""
                                        << ""
                                        << "0 ta mahsulot"
                                        << "";
        // The total is 500 and would be shown, so the empty text comes from the switch alone.
        QTest::newRow("totals not asked") << R"({"total":500})" << false << ""
                                          << ""
                                          << "0 ta mahsulot"
                                          << "";
        // Wrong shapes around the figures are read as absent: a null number, a numeric date, a
        // warehouse that is a text and a _count that is a list. The document still reads, with 0
        // items. A wrong value inside _count is another matter and fails the read, as the rows of
        // figuresOfAnotherKind show.
        QTest::newRow("wrong shapes")
            << R"({"number":null,"date":5,"warehouse":"W","_count":[1]})" << true << ""
            << ""
            << "0 ta mahsulot"
            << "";
        QTest::newRow("figures as decimal texts")
            << R"({"_count":{"items":"4"},"total":"12500.00"})" << true << ""
            << ""
            << "4 ta mahsulot"
            << "12" + kSpace + "500 so'm";
    }
    void rowTexts()
    {
        QFETCH(QString, document);
        QFETCH(bool, showTotal);
        const std::optional<StockDocument> read = StockDocument::fromJson(doc(document));
        // The optional is dereferenced on the next step, so a document that could not be read has
        // to stop the test here.
        QVERIFY(read);
        const DocHistoryRow row = DocHistoryRow::of(*read, showTotal);
        QTEST(row.number, "number");
        QTEST(row.title, "title");
        QTEST(row.subtitle, "subtitle");
        QTEST(row.total, "total");
    }

    // A figure of another kind is a malformed reply: the history says it could
    // not be read, never a document worth 0; a decimal text is its number.
    void figuresOfAnotherKind_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("total"); // of the one row; empty: the read failed
        QTest::newRow("total as a decimal text") << R"({"number":1,"total":"12500.00"})"
                                                 << "12" + kSpace + "500 so'm";
        // An empty total in this table means that the whole reply is refused, not that the row
        // shows no total.
        QTest::newRow("total as a word") << R"({"number":1,"total":"x"})"
                                         << "";
        QTest::newRow("total as a flag") << R"({"number":1,"total":true})"
                                         << "";
        QTest::newRow("total as a map") << R"({"number":1,"total":{"sum":5}})"
                                        << "";
        QTest::newRow("count as a word") << R"({"number":1,"_count":{"items":"besh"}})"
                                         << "";
        QTest::newRow("count as a list") << R"({"number":1,"_count":{"items":[4]}})"
                                         << "";
    }
    void figuresOfAnotherKind()
    {
        QFETCH(QString, document);
        QFETCH(QString, total);
        TestContext t;
        // This second document is valid. It shows that one malformed figure fails the whole reply
        // and that the readable documents are not shown without the bad one.
        const QJsonObject good = doc(R"({"number":2,"total":50})");
        t.server.on("GET", "/api/inventories",
                    FakeReply::json(QJsonObject{{"data", docs({doc(document), good})}}));
        DocHistoryScreenState state;
        dorvexa::testing::handContainer(state);
        state.setLoader(QStringLiteral("inventories"));
        // With totals off, the row's total would be empty even for a figure that was read, and the
        // last comparison could not pass.
        state.setShowTotal(true);
        await(state.reload());
        if (total.isEmpty()) {
            // The status must say "failed"; zero rows alone would look the same as a history with
            // no documents.
            QCOMPARE(state.status(), QString("failed"));
            QCOMPARE(state.rows()->count(), 0);
            return;
        }
        QCOMPARE(state.status(), QString("ready"));
        QCOMPARE(state.rows()->count(), 2);
        // The document under test was put first in the reply, and the rows keep the reply's order.
        QCOMPARE(state.rows()->at(0).total, total);
    }

    // Each named loader reads its own endpoint; a failed refresh keeps the list.
    void namedLoaders_data()
    {
        QTest::addColumn<QString>("loader");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        // This loader has an endpoint of its own and sends no type, so the expected query value is
        // empty. The two names below share one endpoint and are told apart by their type.
        QTest::newRow("inventories") << "inventories"
                                     << "/api/inventories"
                                     << "";
        QTest::newRow("stock-in") << "RECEIPT"
                                  << "/api/stock-ops"
                                  << "RECEIPT";
        QTest::newRow("write-off") << "WRITEOFF"
                                   << "/api/stock-ops"
                                   << "WRITEOFF";
    }
    void namedLoaders()
    {
        QFETCH(QString, loader);
        QFETCH(QString, path);
        QFETCH(QString, type);
        TestContext t;
        const QJsonObject d = doc(R"({"number":3,"_count":{"items":2},"total":50})");
        // The same document is sent twice and two rows are expected, so documents without an id
        // are not merged.
        t.server.on("GET", path, FakeReply::json(QJsonObject{{"data", docs({d, d})}}));
        DocHistoryScreenState state;
        dorvexa::testing::handContainer(state);
        state.setLoader(loader);
        // The state already reports loading once the loader is set, before the test awaits
        // anything, so a screen can show progress from its first frame.
        QVERIFY(state.loading());
        await(state.reload());
        QVERIFY(!state.loading());
        QCOMPARE(state.rows()->count(), 2);
        QCOMPARE(t.server.last().path, path);
        QCOMPARE(t.server.last().queryValue("type"), type);

        // A failed refresh keeps the documents on show.
        t.server.on("GET", path, FakeReply::json(500, QJsonObject{}));
        await(state.reload());
        QVERIFY(!state.loading());
        QCOMPARE(state.rows()->count(), 2);
        // With rows still on show, a failed refresh leaves the error text empty, so the list is
        // not replaced by an error.
        QCOMPARE(state.error(), QString());
    }

    // Any loader will do; one that throws is a failed read, not an empty list
    // and not a spinner forever.
    void loaderFromCode_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::addColumn<int>("rows");
        QTest::newRow("reads") << false << 1;
        QTest::newRow("throws") << true << 0;
    }
    void loaderFromCode()
    {
        QFETCH(bool, throws);
        TestContext t;
        t.server.on("GET", "/api/custom", FakeReply::json(QJsonObject{{"data", docs({doc("{}")})}}));
        DocHistoryScreenState state;
        dorvexa::testing::handContainer(state);
        // Code may pass a loader as a value in the same property that takes a name. It receives
        // the context and returns the same kind of list read as the built-in ones.
        state.setLoader(QVariant::fromValue(
            DocHistoryLoader{[throws](AppContext &ctx) -> QCoro::Task<records::ListRead<StockDocument>> {
                RepositoryFrame frame(ctx);
                const Reply r = co_await frame.get(QStringLiteral("/api/custom"));
                // The throw comes after the co_await, so the exception appears once the loader has
                // been suspended and resumed. The captured flag lives in the lambda object and not
                // in the coroutine frame, so the loader must stay alive until its read ends.
                if (throws)
                    throw std::runtime_error("broken loader");
                co_return records::readListRead<StockDocument>(r);
            }}));
        await(state.reload());
        QVERIFY(!state.loading());
        // The cast is needed because QTEST compares with the column's exact type, which is int.
        QTEST(int(state.rows()->count()), "rows");
        QCOMPARE(state.status(), throws ? QString("failed") : QString("ready"));
    }

    // A loader that ends after the screen went away changes nothing.
    void loadAfterTheScreenClosedIsDropped()
    {
        TestContext t;
        t.server.on("GET", "/api/inventories", [](const RecordedRequest &) {
            FakeReply r = FakeReply::json(QJsonObject{{"data", QJsonArray{}}});
            // The delay leaves time to destroy the state while its request is still under way; an
            // immediate answer could arrive first and miss the case.
            r.delayMs = 100;
            return r;
        });
        // Held by pointer so that the test can end the state's life in the middle of a load, while
        // the server and the context live on.
        auto state = std::make_unique<DocHistoryScreenState>();
        dorvexa::testing::handContainer(*state);
        state->setLoader(QStringLiteral("inventories"));
        state->load();
        state.reset();
        // The request is expected at the server although the state that started it is already
        // gone.
        QTRY_COMPARE(t.server.requests.size(), 1);
        // The late answer arrives and the dropped load handles it.
        QTRY_VERIFY(networkIdle(t));
        // The test goes on past the answer, so that work resumed by it runs while the context
        // still exists. Ending earlier would leave the late path untried.
        QVERIFY(eventsDrained());
    }

    void screenShowsTheDocuments_data()
    {
        QTest::addColumn<bool>("showTotal");
        QTest::addColumn<QStringList>("totals");
        // The second document has a total of 0, so its label is hidden even with totals on. The
        // first, 1500, is shown grouped.
        QTest::newRow("totals shown") << true << QStringList{"1" + kSpace + "500 so'm", "<hidden>"};
        QTest::newRow("totals not shown") << false << QStringList{"<hidden>", "<hidden>"};
    }
    void screenShowsTheDocuments()
    {
        QFETCH(bool, showTotal);
        QFETCH(QStringList, totals);
        TestContext t;
        t.server.on(
            "GET", "/api/stock-ops",
            FakeReply::json(QJsonObject{
                {"data", docs({doc(R"({"number":7,"date":"2025-03-05T07:30:00Z","warehouse":{"name":"Markaz"},
                                             "_count":{"items":3},"total":1500})"),
                               doc(R"({"number":6,"total":0})")})}}));
        // Set up before the page is loaded, so that warnings given during loading are counted in
        // the check at the end.
        QmlWarnings catcher;
        QmlHarness qml;
        auto window =
            qml.show(QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Documents\n"
                                    "ApplicationWindow { width: 1024; height: 700\n"
                                    "DocHistoryScreen { anchors.fill: parent; title: 'Kirim qilish tarixi';"
                                    " loader: 'RECEIPT'; showTotal: %1 }\n}")
                         .arg(showTotal ? "true" : "false")
                         .toUtf8());
        QVERIFY(window);
        // Rows appear only after the reply has arrived and the delegates exist, so the count is
        // polled before any row is read.
        QTRY_COMPARE(visibleRows(window.get()).size(), 2);
        const auto rows = visibleRows(window.get());
        QCOMPARE(textOf(rows[0], "rowNumber"), QStringLiteral("7"));
        QCOMPARE(textOf(rows[0], "rowTitle"), QStringLiteral("05.03.2025 02:30:00 · Markaz"));
        QCOMPARE(textOf(rows[0], "rowSubtitle"), QStringLiteral("3 ta mahsulot"));
        QCOMPARE(textOf(rows[0], "rowTotal"), totals[0]);
        QCOMPARE(textOf(rows[1], "rowNumber"), QStringLiteral("6"));
        QCOMPARE(textOf(rows[1], "rowTotal"), totals[1]);
        QVERIFY(!findItem(window.get(), "emptyText"));
        // The loader name given in QML has to reach the server as the type of the query.
        QCOMPARE(t.server.last().queryValue("type"), QStringLiteral("RECEIPT"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // A C++ opener hands its own loader to the page as it is made.
    void pageTakesALoaderFromCode()
    {
        TestContext t;
        t.server.on("GET", "/api/custom",
                    FakeReply::json(QJsonObject{{"data", docs({doc(R"({"number":41})")})}}));
        // This loader captures nothing, so its coroutine depends only on the context reference it
        // is given.
        const DocHistoryLoader loader{[](AppContext &ctx) -> QCoro::Task<records::ListRead<StockDocument>> {
            RepositoryFrame frame(ctx);
            const Reply r = co_await frame.get(QStringLiteral("/api/custom"));
            co_return records::readListRead<StockDocument>(r);
        }};
        QmlWarnings catcher;
        QmlHarness qml;
        auto window = qml.show("import QtQuick\nWindow { width: 800; height: 600 }");
        QVERIFY(window);
        QQmlComponent page(&qml.engine, QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Documents/DocHistoryScreen.qml")));
        // The properties are set while the object is being created, so the loader is there before
        // the component completes. The pointer owns the screen and, being declared last, destroys
        // it before the component, the window and the engine it depends on.
        std::unique_ptr<QObject> screen(
            page.createWithInitialProperties({{"title", "Kirim qilish tarixi"},
                                              {"showTotal", true},
                                              {"loader", QVariant::fromValue(loader)}}));
        QVERIFY2(screen, qPrintable(page.errorString()));
        auto *item = qobject_cast<QQuickItem *>(screen.get());
        // This sets the visual parent only and leaves ownership with the pointer above. Without it
        // the screen would not be in the window, and visibleRows, which starts at the content
        // item, would not find its rows.
        item->setParentItem(window->contentItem());
        // No layout or anchor sizes the screen here, and a list without height has no room to show
        // rows.
        item->setSize(window->size());
        QTRY_COMPARE(visibleRows(window.get()).size(), 1);
        QCOMPARE(textOf(visibleRows(window.get()).first(), "rowNumber"), QStringLiteral("41"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }

    // The empty list says so and can still be pulled down to load again.
    void emptyListPullsToReload()
    {
        TestContext t;
        t.server.on("GET", "/api/inventories", FakeReply::json(QJsonObject{{"data", QJsonArray{}}}));
        QmlWarnings catcher;
        QmlHarness qml;
        auto window =
            qml.show(QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport Dorvexa.Documents\n"
                                       "ApplicationWindow { width: 1024; height: 700\n"
                                       "DocHistoryScreen { anchors.fill: parent; title: 'Inventarizatsiya "
                                       "tarixi'; loader: 'inventories' }\n}"));
        QVERIFY(window);
        QTRY_VERIFY(findItem(window.get(), "stateEmpty"));
        QCOMPARE(findItem(window.get(), "stateEmpty")->property("text").toString(),
                 QStringLiteral("Hujjatlar yo'q"));
        // One request so far is the baseline; the pull below must bring exactly one more.
        QCOMPARE(t.server.requests.size(), 1);

        QQuickItem *list = findItem(window.get(), "historyList");
        QVERIFY(list);
        // Mouse events take window coordinates, so the point is mapped out of the list. It lies in
        // the middle, 40 pixels below the top edge, which leaves room to drag down.
        const QPoint from = list->mapToScene(QPointF(list->width() / 2, 40)).toPoint();
        QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
        // The pull is made of 25 steps of 10 pixels, 250 in all. A flickable takes over a drag
        // only once it has passed a threshold, so it needs a run of moves and not a single jump.
        for (int dy = 10; dy <= 250; dy += 10) {
            QTest::mouseMove(window.get(), from + QPoint(0, dy), 10);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(0, 250), 10);
        // The release starts the reload, and the empty text must be there again once the second
        // answer is in.
        QTRY_COMPARE(t.server.requests.size(), 2);
        QTRY_VERIFY(findItem(window.get(), "stateEmpty"));
        QVERIFY2(catcher.warnings().isEmpty(), qPrintable(catcher.warnings().join('\n')));
    }
};

QTEST_MAIN(DocHistoryTest)
#include "test_doc_history.moc"
