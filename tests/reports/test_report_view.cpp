/*
 * Checks the report page from the request it sends to the colour of its totals row. The first
 * tests work on the screen state alone: opened() starts a load, the fake server answers, and the
 * status, the table, the clipboard and the snack bar are compared. The later ones load QML and
 * reach its parts by object name or property. Where the period matters, onMarch17() comes before
 * the page is opened, because the default period is reckoned from the clock. Loads run in the
 * background, so a test has to wait before it looks at a result.
 */
#include "core/navigator.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "features/reports/report_view_screen_state.h"
#include "qml_harness.h"
#include "snack_history.h"
#include "test_context.h"
#include "ui/kit_dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

const QByteArray kAbc = R"({
    "columns": [{"key": "name", "label": "Mahsulot"},
                {"key": "revenue", "label": "Tushum", "format": "money", "align": "right"},
                {"key": "share", "label": "Ulush", "format": "percent", "align": "right"},
                {"key": "class", "label": "Sinf", "align": "center"}],
    "rows": [{"name": "Non", "revenue": 9, "share": 47.4, "class": "A"},
             {"name": "Sut", "revenue": 10, "share": 52.6, "class": "B"}],
    "totals": {"revenue": 19}
})";

QString path(const QString &key)
{
    return "/api/reports/" + key;
}

// 17 March 2025, 13:00 here.
void onMarch17(TestContext &t)
{
    // restart() follows so that the app starts with this clock. It makes the default period 1 to
    // 17 March.
    t.clock = std::make_shared<FixedClock>(QDateTime(QDate(2025, 3, 17), QTime(13, 0)));
    t.restart();
}

// The key and the range flag are set before start(), which begins the load from them. The page is
// returned while it may still be loading, and the context has to outlive it.
std::unique_ptr<ReportViewScreenState> opened(TestContext &t, const QString &key, bool noRange = false)
{
    auto s = std::make_unique<ReportViewScreenState>(t.ctx());
    s->setReportKey(key);
    s->setNoRange(noRange);
    s->start();
    return s;
}

// Gives the first column in the table's current order. With kAbc the totals line is part of it, so
// two rows give three names, "JAMI" last.
QStringList names(ReportViewScreenState &s)
{
    QStringList out;
    ReportTableModel &m = *s.table();
    for (int row = 0; row < m.rowCount(); ++row)
        out << m.data(m.index(row, 0)).toString();
    return out;
}

} // namespace

class ReportViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 5 * 3600); }

    // A period report asks for this month up to today, both days included;
    // a snapshot asks with neither bound.
    void asks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("noRange");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("top products") << "top-products" << false << "2025-03-01"
                                      << "2025-03-17";
        QTest::newRow("valuation") << "valuation" << true << ""
                                   << "";
    }
    void asks()
    {
        QFETCH(QString, key);
        QFETCH(bool, noRange);
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path(key), FakeReply::json(json(kAbc)));
        auto s = opened(t, key, noRange);
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->status(), "ready");
        // value(0) gives an empty request when none was recorded, so the test then fails in the
        // comparisons below and does not stop on a bad index.
        const RecordedRequest r = t.server.requestsTo("GET", path(key)).value(0);
        QCOMPARE(r.queryValue("from"), from);
        QCOMPARE(r.queryValue("to"), to);
        // The count shows that a snapshot sends no parameters at all; empty values for both bounds
        // would count as two.
        QCOMPARE(r.query.size(), noRange ? 0 : 2);
        // The state has a period text for a snapshot as well; that the page hides it is checked in
        // page().
        QCOMPARE(s->periodText(), "01.03.2025 — 17.03.2025");
        QVERIFY(s->canCopy());
    }

    // Another period from the picker: three years back to next year's first
    // day, the current period chosen; a cancelled picker changes nothing.
    void picksAPeriod()
    {
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path("abc"), FakeReply::json(json(kAbc)));
        auto s = opened(t, "abc");
        QTRY_VERIFY(!s->loading());
        Navigator &nav = t->get<Navigator>();

        // Not awaited yet, as it ends with the picker's answer. The picker is on top as soon as
        // the call returns, so its properties are read without waiting.
        auto picking = s->pickRangeTask();
        QCOMPARE(nav.routes().last().url, KitDialogs::dateRangePickerUrl());
        const QVariantMap asked = nav.routes().last().properties;
        QCOMPARE(asked.value("firstDate").toDateTime().date(), QDate(2022, 1, 1));
        QCOMPARE(asked.value("lastDate").toDateTime().date(), QDate(2026, 1, 1));
        QCOMPARE(asked.value("startDay").toDateTime().date(), QDate(2025, 3, 1));
        QCOMPARE(asked.value("endDay").toDateTime().date(), QDate(2025, 3, 17));
        // The map stands for the picker's answer. Its two local midnights are sent as plain dates,
        // the last day as it was chosen.
        nav.pop(QVariantMap{{"start", QDateTime(QDate(2025, 2, 3), QTime(0, 0))},
                            {"end", QDateTime(QDate(2025, 2, 9), QTime(0, 0))}});
        await(std::move(picking));
        QCOMPARE(s->periodText(), "03.02.2025 — 09.02.2025");
        // The first request came from opening the page, so the new period makes two.
        QTRY_COMPARE(t.server.count("GET", path("abc")), 2);
        QCOMPARE(t.server.last().queryValue("from"), "2025-02-03");
        QCOMPARE(t.server.last().queryValue("to"), "2025-02-09");
        QTRY_VERIFY(!s->loading());

        auto cancelled = s->pickRangeTask();
        nav.pop();
        await(std::move(cancelled));
        // Gives a late request the chance to show up before the count is compared.
        QVERIFY(eventsDrained());
        QCOMPARE(s->periodText(), "03.02.2025 — 09.02.2025");
        QCOMPARE(t.server.count("GET", path("abc")), 2);
    }

    // The copy goes to the clipboard with its snack bar; an answer without
    // rows is "no data" with nothing to copy, totals or not.
    void copies()
    {
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path("abc"), FakeReply::json(json(kAbc)));
        auto s = opened(t, "abc");
        QTRY_VERIFY(s->canCopy());
        // Two taps make it descending, which puts Sut before Non: the copy follows the order on
        // screen.
        s->table()->sortBy(1);
        s->table()->sortBy(1);
        QGuiApplication::clipboard()->clear();
        s->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Mahsulot\tTushum\tUlush\tSinf\n"
                                                               "Sut\t10\t52.6\tB\n"
                                                               "Non\t9\t47.4\tA\n"
                                                               "JAMI\t19\t\t\n"));
        QCOMPARE(lastSnack(t->get<Snackbar>()), "Hisobot nusxalandi (Excel/Telegramga joylang)");
        QCOMPARE(t->get<Snackbar>().shownMs(), 4000);

        // A reload shows the server's order again.
        s->reload();
        // Checked before any waiting: there is nothing to copy while the reload runs.
        QVERIFY(!s->canCopy());
        QTRY_VERIFY(!s->loading());
        QCOMPARE(names(*s), (QStringList{"Non", "Sut", "JAMI"}));
        QCOMPARE(s->table()->sortColumn(), -1);

        t.server.on("GET", path("abc"),
                    FakeReply::json(json(R"({"columns":[{"key":"name"}],"rows":[],"totals":{"name":"x"}})")));
        s->reload();
        QTRY_VERIFY(!s->loading());
        // The answer has a total but no rows, and the rows decide.
        QCOMPARE(s->status(), "empty");
        QVERIFY(!s->canCopy());
        QCOMPARE(s->table()->rowCount(), 0);
        // A known text and the number of snack bars so far show that copy() does nothing here.
        QGuiApplication::clipboard()->setText("kept");
        const qsizetype snacks = t->get<Snackbar>().history().size();
        s->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), "kept");
        QCOMPARE(t->get<Snackbar>().history().size(), snacks);
    }

    // A failed read is no empty report: the error with its retry; a failed
    // refresh keeps the table; a new period that fails drops the old one's.
    void failures()
    {
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path("abc"), FakeReply::json(500, QJsonObject{}));
        auto s = opened(t, "abc");
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->status(), "failed");
        QCOMPARE(s->error(), ScreenState::kLoadFailedText);

        // A later on() for the same request replaces the earlier answer, which is how the tests
        // change what the server says between loads.
        t.server.on("GET", path("abc"), FakeReply::json(json(kAbc)));
        s->retry();
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->status(), "ready");

        // A dropped connection, an error status, a body that is not JSON, and JSON that is no
        // report, with no columns and an object for its rows. Unlike the failed first load above,
        // a table is already there, so it stays and the snack bar tells of the failure.
        for (const FakeReply &failure :
             {FakeReply::drop(), FakeReply::json(404, QJsonObject{}), FakeReply::text(200, "<html>"),
              FakeReply::json(json(R"({"rows":{"name":"x"}})"))}) {
            t.server.on("GET", path("abc"), failure);
            s->reload();
            QTRY_VERIFY(!s->loading());
            QCOMPARE(s->status(), "ready");
            QCOMPARE(names(*s), (QStringList{"Non", "Sut", "JAMI"}));
            QCOMPARE(lastSnack(t->get<Snackbar>()), ScreenState::kRefreshFailedText);
        }

        // The server still gives the last failure of the loop. The table kept so far belongs to
        // March and would be wrong under a February period, so the page has to end as "failed"
        // with no rows.
        auto picking = s->pickRangeTask();
        t->get<Navigator>().pop(QVariantMap{{"start", QDateTime(QDate(2025, 2, 1), QTime(0, 0))},
                                            {"end", QDateTime(QDate(2025, 2, 2), QTime(0, 0))}});
        await(std::move(picking));
        QTRY_VERIFY(!s->loading());
        QCOMPARE(s->status(), "failed");
        QCOMPARE(s->table()->rowCount(), 0);
        QVERIFY(!s->canCopy());
    }

    // Only the newest load's answer is shown.
    void latestLoadWins()
    {
        TestContext t;
        onMarch17(t);
        int asked = 0;
        // The counter gives the first request the old report, held back 400 ms, and the second the
        // new one at once, so the answers come in the reverse order of asking.
        t.server.on("GET", path("abc"), [&asked](const RecordedRequest &) {
            FakeReply r = FakeReply::json(
                json(++asked == 1 ? kAbc : R"({"columns":[{"key":"n"}],"rows":[{"n":"new"}]})"));
            if (asked == 1)
                r.delayMs = 400;
            return r;
        });
        auto s = opened(t, "abc");
        // The first request has to reach the server before the reload, or the counter could not
        // tell the two loads apart.
        QTRY_COMPARE(t.server.count("GET", path("abc")), 1);
        s->reload();
        // Idle means that the slow answer is over too; had it been taken, the names would be Non,
        // Sut and JAMI.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QCOMPARE(names(*s), QStringList{"new"});
    }

    // The catalogue: three sections, seventeen reports; a tile opens the
    // report table with its title, key and whether it takes a period.
    void catalogue()
    {
        TestContext t;
        QmlHarness qml;
        t->attach(&qml.engine);
        QQuickItem *screen = qml.load("import Dorvexa.Reports\nReportsScreen {}");
        QVERIFY2(screen, qml.why());
        QStringList sections;
        QStringList keys;
        QStringList snapshots;
        for (const QVariant &v : screen->property("entries").toList()) {
            const QVariantMap e = v.toMap();
            // Headings and reports share one list; an entry with "section" is a heading and has no
            // key to collect.
            if (e.contains("section")) {
                sections << e.value("section").toString();
                continue;
            }
            keys << e.value("key").toString();
            if (e.value("noRange").toBool())
                snapshots << e.value("key").toString();
        }
        QCOMPARE(sections, (QStringList{"Sotuv", "Ombor", "Pul va mijozlar"}));
        QCOMPARE(keys, (QStringList{"top-products", "product-profit", "by-seller", "by-customer",
                                    "by-category", "avg-check", "abc", "abc-customers", "returns-analysis",
                                    "reorder", "dead-stock", "valuation", "reservations", "expiry",
                                    "receivables", "cash", "loyalty"}));
        QCOMPARE(snapshots, (QStringList{"reorder", "valuation", "reservations", "expiry", "receivables",
                                         "cash", "loyalty"}));

        Navigator &nav = t->get<Navigator>();
        QQuickItem *list = qml.find("reportsList");
        // valuation is the twelfth report and two section headings stand before it, so its index
        // counted from 0 is 13. It is scrolled into view because a list view creates its items
        // only around the visible part.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 13), Q_ARG(int, 4)); // Contain
        QTRY_VERIFY(qml.find("reportTile13"));
        qml.click(qml.find("reportTile13"));
        QTRY_COMPARE(nav.depth(), 2);
        QCOMPARE(nav.routes().last().url, Routes::url(Routes::ReportView));
        const QVariantMap props = nav.routes().last().properties;
        QCOMPARE(props.value("screenTitle").toString(), "Ombor qiymati");
        QCOMPARE(props.value("reportKey").toString(), "valuation");
        QCOMPARE(props.value("noRange").toBool(), true);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The totals row is tinted with the primary container colour at 40 %,
    // the rows above it are not; pictures with DORVEXA_SCREENSHOTS.
    void totalsRowTint_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<QColor>("container");
        QTest::newRow("light") << "Light" << QColor(0xCB, 0xE6, 0xFF);
        QTest::newRow("dark") << "Dark" << QColor(0x00, 0x4B, 0x72);
    }
    void totalsRowTint()
    {
        QFETCH(QString, look);
        QFETCH(QColor, container);
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path("abc"), FakeReply::json(json(kAbc)));
        QmlHarness qml;
        t->attach(&qml.engine);
        QString error;
        auto window = qml.show(themedWindow("import Dorvexa.Reports", look,
                                            "ReportViewScreen { anchors.fill: parent; screenTitle: \"ABC\";"
                                            " reportKey: \"abc\" }")
                                   .toUtf8(),
                               &error);
        QVERIFY2(window, qPrintable(error));
        // The table's cells, by whether they are the totals row's.
        const auto cells = [&window](bool totals) {
            QList<QQuickItem *> found;
            QList<QQuickItem *> todo{window->contentItem()};
            while (!todo.isEmpty()) {
                QQuickItem *item = todo.takeFirst();
                todo << item->childItems();
                const QVariant role = item->property("totals");
                // An item without the property gives an invalid value, whose toBool() is false.
                // Without the type check such items would be counted as cells of ordinary rows.
                if (item->isVisible() && role.metaType() == QMetaType::fromType<bool>() && role.toBool() == totals)
                    found << item;
            }
            return found;
        };
        // Four columns make four cells in the totals row and 4 x 2 = 8 in the two rows above it.
        QTRY_COMPARE(cells(true).size(), 4);
        QCOMPARE(cells(false).size(), 8);
        // 0.4 of 255 is 102, hex 66, so the light look expects #66cbe6ff.
        container.setAlphaF(0.4f);
        for (QQuickItem *cell : cells(true))
            QCOMPARE(cell->property("color").value<QColor>().name(QColor::HexArgb), container.name(QColor::HexArgb));
        for (QQuickItem *cell : cells(false)) {
            const QColor plain = cell->property("color").value<QColor>(); // the surface
            QCOMPARE(plain.alpha(), 255);
            // name() without a format leaves the alpha out, so the colours themselves have to
            // differ, not just their opacity.
            QVERIFY(plain.name() != container.name());
        }
        saveScreenshot(window.get(), "report-totals-" + look.toLower());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The page: the period bar only for period reports, the headings sort
    // with an arrow, copy only with rows; offscreen without a warning.
    void page_data()
    {
        QTest::addColumn<bool>("noRange");
        QTest::newRow("period") << false;
        QTest::newRow("snapshot") << true;
    }
    void page()
    {
        QFETCH(bool, noRange);
        TestContext t;
        onMarch17(t);
        t.server.on("GET", path("abc"), FakeReply::json(json(kAbc)));
        QmlHarness qml;
        t->attach(&qml.engine);
        const QString source = QString("import Dorvexa.Reports\nReportViewScreen { screenTitle: \"ABC\";"
                                       " reportKey: \"abc\"; noRange: %1 }")
                                   .arg(noRange ? "true" : "false");
        QVERIFY2(qml.load(source.toUtf8()), qml.why());
        QTRY_VERIFY(qml.find("reportContent") && qml.find("reportContent")->isVisible());
        QCOMPARE(qml.find("periodBar")->isVisible(), !noRange);
        if (!noRange)
            QCOMPARE(qml.find("periodText")->property("text").toString(), "01.03.2025 — 17.03.2025");
        QVERIFY(qml.find("copyButton")->isEnabled());
        QTRY_VERIFY(qml.find("reportHeading1"));
        // The four narrow columns share the window's width.
        QQuickItem *cells = qml.find("reportCells");
        // Takes the right edge of the fourth heading in the coordinates of reportCells; up to 4 px
        // off the full width counts as filled.
        const auto spanned = [&] {
            QQuickItem *last = qml.find("reportHeading3");
            return last && qAbs(last->mapToItem(cells, QPointF(last->width(), 0)).x() - cells->width()) <= 4;
        };
        QTRY_VERIFY(spanned());
        qml.click(qml.find("reportHeading1"));
        auto *model = qml.root->property("screenState").value<ReportViewScreenState *>()->table();
        QTRY_COMPARE(model->sortColumn(), 1);
        // sortArrow is searched within one heading, since heading 0 has an item of that name as
        // well.
        QTRY_VERIFY(findItem(qml.find("reportHeading1"), "sortArrow")->isVisible());
        QCOMPARE(findItem(qml.find("reportHeading1"), "sortArrow")->property("name").toString(),
                 "arrow_upward");
        qml.click(qml.find("reportHeading1"));
        QTRY_COMPARE(findItem(qml.find("reportHeading1"), "sortArrow")->property("name").toString(),
                     "arrow_downward");
        QVERIFY(!findItem(qml.find("reportHeading0"), "sortArrow")->isVisible());
        QVERIFY(spanned());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());

        // No columns and no rows still make a report, an empty one, so the page shows stateEmpty
        // and not the old table.
        t.server.on("GET", path("abc"), FakeReply::json(json(R"({"columns":[],"rows":[]})")));
        qml.click(qml.find("refreshButton"));
        QTRY_VERIFY(qml.find("stateEmpty") && qml.find("stateEmpty")->isVisible());
        QVERIFY(!qml.find("reportContent")->isVisible());
        QVERIFY(!qml.find("copyButton")->isEnabled());
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

// The clipboard and the QML items need a GUI application.
QTEST_MAIN(ReportViewTest)
#include "test_report_view.moc"
