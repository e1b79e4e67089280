/*
 * Drives the customer picker through a scripted HTTP server, from the search at opening to the
 * customer handed back. Most tests open a bare CustomerPickerState, feed it text, arrows or Enter,
 * and watch its chosen signal and the requests the server recorded. The new-customer tests go
 * through the Navigator: createNew pushes a form, and the test pops that route with the values a
 * user would have typed. The last test runs the same flow in a real window, in both themes. Server
 * answers must be registered before the picker opens, because opening already sends a search.
 */
#include "../profile/profile_fixture.h"
#include "../support/app_window.h"
#include "../support/bound_field.h"
#include "core/format.h"
#include "core/settings.h"
#include "features/counterparties/customer_picker.h"

#include <QColor>
#include <QSignalSpy>

namespace test_customer_picker {
using profile::ScriptedPicks;
using profile::scriptImages;
using profile::SnackLog;

namespace {
// Malformed JSON parses to a null document, whose object is empty, so a slip in a literal shows up
// as an empty answer and not as a parse error.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Two customers, a supplier the picker leaves out, and one who is both.
const char *kPartners = R"({"data":[
    {"id":"c1","name":"Aziz","type":"CUSTOMER","phone":"+998901001010","balance":15000,"cashbackBalance":1200},
    {"id":"s1","name":"Coca-Cola","type":"SUPPLIER","balance":-5000},
    {"id":"c2","name":"Gulnora","type":"CUSTOMER","balance":-2000,"cashbackBalance":0},
    {"id":"b1","name":"Agro","type":"BOTH","balance":0}]})";

// Does by hand what the QML engine does for an element it creates: the container comes first, then
// classBegin, then componentComplete. The opening search goes out without any further call.
// Callers create their TestContext first, so the picker is destroyed before it.
std::unique_ptr<CustomerPickerState> openPicker()
{
    auto picker = std::make_unique<CustomerPickerState>();
    dorvexa::testing::handContainer(*picker);
    picker->classBegin();
    picker->componentComplete();
    return picker;
}

// Keeps the order of the rows, so a comparison checks both the filtering and the sequence.
QStringList names(const CustomerPickerState &picker)
{
    QStringList out;
    for (const Customer &c : picker.results())
        out << c.name;
    return out;
}

// With a single route on the stack nothing has been pushed, and the result is an empty string.
// Otherwise it is the file name of the top route's URL.
QString topRoute(TestContext &t)
{
    const auto routes = t->get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}
} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Tests that talk to the server build their own TestContext, so request counts start
// from zero.
class TestCustomerPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Opening asks for the empty query; Enter returns the first customer.
    void opensWithEmptyQueryAndEnterPicksFirst()
    {
        // Local order matters in these tests: the context is declared first and therefore outlives
        // the picker and the signal spy.
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        auto picker = openPicker();
        QSignalSpy chosen(picker.get(), &CustomerPickerState::chosen);
        QVERIFY(!picker->enter()); // nothing answered yet: the key passes on
        // Of the four partners s1 is dropped for being a supplier, while b1 stays because BOTH
        // includes customers. The server's order is kept.
        QTRY_COMPARE(names(*picker), (QStringList{"Aziz", "Gulnora", "Agro"}));
        const auto asked = t.server.requestsTo("GET", "/api/counterparties");
        QCOMPARE(asked.size(), 1);
        // Compares the raw path, so an empty q must still be sent as a parameter and not left out.
        QCOMPARE(asked.first().rawPathAndQuery, QByteArray("/api/counterparties?q=&lite=1"));
        // The first row is selected as soon as rows arrive, which is why Enter works without an
        // arrow key.
        QCOMPARE(picker->selected(), 0);
        QVERIFY(picker->enter());
        QCOMPARE(chosen.size(), 1);
        // The signal carries the customer as a QVariant; the conversion can yield nothing, so it
        // is checked before it is read.
        const auto picked = Customer::fromVariant(chosen.first().first());
        QVERIFY(picked);
        QCOMPARE(picked->id, QStringLiteral("c1"));
        QCOMPARE(picked->balance, 15000.0);
    }

    // The arrows stay within the rows; with none they do nothing.
    void arrowsStayWithinRows()
    {
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        auto picker = openPicker();
        QTRY_COMPARE(picker->results().size(), 3);
        picker->moveSel(-1);
        QCOMPARE(picker->selected(), 0);
        // Three steps down from row 0 of three rows go to 1, then 2, and the third stays at 2.
        picker->moveSel(1);
        picker->moveSel(1);
        picker->moveSel(1);
        QCOMPARE(picker->selected(), 2);
        // Rows of 72 px in a view of 100 px: the third row scrolls into view.
        QCOMPARE(picker->scrollTarget(0, 100, 216), 116.0);
        // Row 2 spans 144 to 216 px, so a view of 100 px has to start at 216 - 100 = 116. Once it
        // starts there the row is in full view, and -1 means that no scrolling is needed.
        QCOMPARE(picker->scrollTarget(116, 100, 216), -1.0);

        // From here the same route answers with no rows, so the count can fall from 3 to 0 only
        // through the new search.
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(R"({"data":[]})")));
        picker->setQuery("zzz");
        QTRY_COMPARE(picker->results().size(), 0);
        // An empty list has no selection, written as -1; moveSel must leave it there and not step
        // to 0.
        QCOMPARE(picker->selected(), -1);
        picker->moveSel(1);
        QCOMPARE(picker->selected(), -1);
        QVERIFY(!picker->enter());
    }

    // Typing waits 350 ms and sends the text as typed; Enter never picks a
    // row of an older answer.
    void typingSearchesAfterPause()
    {
        TestContext t;
        // Answers by query: the opening search gets the partners at once, a typed one gets a
        // single customer later.
        t.server.on("GET", "/api/counterparties", [](const RecordedRequest &r) {
            FakeReply reply =
                FakeReply::json(r.queryValue("q").isEmpty()
                                    ? obj(kPartners)
                                    : obj(R"({"data":[{"id":"c7","name":"Ali ","type":"CUSTOMER"}]})"));
            // The delay holds open the time between the request arriving and its answer, which the
            // checks on old rows below depend on.
            if (!r.queryValue("q").isEmpty())
                reply.delayMs = 300;
            return reply;
        });
        auto picker = openPicker();
        QSignalSpy chosen(picker.get(), &CustomerPickerState::chosen);
        QTRY_COMPARE(picker->results().size(), 3);
        QCOMPARE(CustomerPickerState::kSearchMs, 350);
        // The four changes run without returning to the event loop, so no timer can fire between
        // them and they must collapse into one search.
        for (const char *typed : {"A", "Al", "Ali", "Ali "})
            picker->setQuery(QString::fromLatin1(typed));
        QVERIFY(!picker->enter()); // the pause runs: the rows shown are stale
        // Two requests in all: one from opening and one for the four changes.
        QTRY_COMPARE(t.server.count("GET", "/api/counterparties"), 2);
        // The trailing blank survives, so the search text is not trimmed, unlike the fields of the
        // new-customer form.
        QCOMPARE(t.server.requestsTo("GET", "/api/counterparties").last().queryValue("q"),
                 QStringLiteral("Ali "));
        QVERIFY(!picker->enter());                                          // asked, not answered
        QCOMPARE(names(*picker), (QStringList{"Aziz", "Gulnora", "Agro"})); // kept until the answer
        QTRY_COMPARE(picker->results().size(), 1);
        // The answer to the current text has arrived, so Enter picks again, and it picks c7 from
        // the new rows.
        QVERIFY(picker->enter());
        QCOMPARE(Customer::fromVariant(chosen.first().first())->id, QStringLiteral("c7"));
    }

    // The new-customer form: what is sent, and what happens to the answer.
    void createNew_data()
    {
        // typed is the map the form closes with, upload and created are the server's answers, and
        // body is the JSON expected in the create request. An empty snack stands for success.
        QTest::addColumn<QVariantMap>("typed");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<FakeReply>("upload");
        QTest::addColumn<FakeReply>("created");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        const FakeReply uploaded = FakeReply::json(obj(R"({"url":"/media/a.jpg"})"));
        const FakeReply made = FakeReply::json(201, obj(R"({"data":{"id":"c9","name":"Ali"}})"));
        // The phone holds just the prefix the form starts with, which counts as no number. Blank
        // fields are left out of the expected body instead of being sent empty, and " Ali " is
        // trimmed.
        const QVariantMap untouched{{"firstName", " Ali "},
                                    {"lastName", ""},
                                    {"phone", "+998 "},
                                    {"email", ""},
                                    {"telegramUsername", ""}};
        QTest::newRow("untouched phone")
            << untouched << false << uploaded << made
            << QByteArray(R"({"name":"Ali","type":"CUSTOMER","firstName":"Ali"})") << QString();
        // Changes only what differs from the untouched form. The name is built from the trimmed
        // parts, "Ali" and "Valiyev", and the imageUrl is the url from the upload's answer.
        QVariantMap full = untouched;
        full.insert("lastName", " Valiyev");
        full.insert("phone", "+998 90 123 45 67");
        full.insert("email", "ali@x.uz ");
        full.insert("telegramUsername", "ali_v");
        QTest::newRow("every field") << full << true << uploaded << made
                                     << QByteArray(R"({"name":"Ali Valiyev","type":"CUSTOMER",
                                                       "phone":"+998 90 123 45 67","firstName":"Ali",
                                                       "lastName":"Valiyev","email":"ali@x.uz",
                                                       "telegramUsername":"ali_v","imageUrl":"/media/a.jpg"})")
                                     << QString();
        // A failed upload does not stop the customer from being made; the body just lacks
        // imageUrl.
        QTest::newRow("upload fails")
            << untouched << true << FakeReply::json(500, QJsonObject()) << made
            << QByteArray(R"({"name":"Ali","type":"CUSTOMER","firstName":"Ali"})") << QString();
        // A refusal shows the server's own error text and chooses nobody.
        QTest::newRow("refused") << untouched << false << uploaded
                                 << FakeReply::json(400, obj(R"({"error":"E"})"))
                                 << QByteArray(R"({"name":"Ali","type":"CUSTOMER","firstName":"Ali"})")
                                 << QStringLiteral("E");
        // Without an error text in the answer, the general word "Xato" is shown instead.
        QTest::newRow("refused bare")
            << untouched << false << uploaded << FakeReply::json(400, QJsonObject())
            << QByteArray(R"({"name":"Ali","type":"CUSTOMER","firstName":"Ali"})") << QStringLiteral("Xato");
    }
    void createNew()
    {
        QFETCH(QVariantMap, typed);
        QFETCH(bool, photo);
        QFETCH(FakeReply, upload);
        QFETCH(FakeReply, created);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        TestContext t;
        SnackLog snacks(t);
        ScriptedPicks &picks = scriptImages(t);
        const QString file = t.dir.filePath("me.jpg");
        {
            // The inner block destroys the QFile, which closes it and writes out the buffered
            // bytes before the upload needs them.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("jpeg");
        }
        // Set before pickPhoto runs, so the scripted picker has a file to hand back.
        picks.next = ImagePicker::Picked{file};
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        t.server.on("POST", "/api/upload", upload);
        t.server.on("POST", "/api/counterparties", created);
        auto picker = openPicker();
        QSignalSpy chosen(picker.get(), &CustomerPickerState::chosen);
        picker->setQuery(QStringLiteral(" Ali "));

        // Pushes the form and comes back at once; the rest of the work waits until that route is
        // popped.
        picker->createNew();
        QCOMPARE(topRoute(t), QStringLiteral("NewCustomerDialog.qml"));
        const QVariantMap start = t->get<Navigator>().routes().last().properties;
        // The search text becomes the starting first name, trimmed from " Ali " to "Ali".
        QCOMPARE(start.value("firstName"), QVariant("Ali"));
        if (photo) {
            // The photo is picked while the form is open, and the picker state holds its path, not
            // the form's map.
            picker->pickPhoto();
            QTRY_COMPARE(picker->photoPath(), file);
            QCOMPARE(picks.asked, QStringList{"1 80 1200"});
        }
        // Stands in for the form's save button: the map is the route's result and sets the waiting
        // createNew going again.
        t->get<Navigator>().pop(typed);
        QTRY_COMPARE(t.server.count("POST", "/api/counterparties"), 1);
        // The count can be read at once because the create request, already seen, comes after the
        // upload whose url it carries.
        QCOMPARE(t.server.count("POST", "/api/upload"), photo ? 1 : 0);
        // Comparing parsed objects ignores spacing and key order, but an extra or absent key still
        // fails.
        QCOMPARE(t.server.requestsTo("POST", "/api/counterparties").first().json.toObject(),
                 QJsonDocument::fromJson(body).object());
        if (snack.isEmpty()) {
            QTRY_COMPARE(chosen.size(), 1);
            QCOMPARE(Customer::fromVariant(chosen.first().first())->id, QStringLiteral("c9"));
        } else {
            QTRY_COMPARE(snacks.texts, QStringList{snack});
            // Checked after the snack has appeared, when the refusal has already been dealt with.
            QCOMPARE(chosen.size(), 0);
        }
    }

    // The answer to the create is lost after the server read it: one
    // customer is made, and it is the one chosen.
    void lostAnswerMakesOneCustomer()
    {
        TestContext t;
        // With keys honoured, the server can recognise a repeated request as the one it has
        // already carried out.
        t.server.honourKeys = true;
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        t.server.on("POST", "/api/counterparties",
                    FakeReply::json(201, obj(R"({"data":{"id":"c9","name":"Ali"}})")));
        t.server.dropAfterRead("POST", "/api/counterparties");
        auto picker = openPicker();
        QSignalSpy chosen(picker.get(), &CustomerPickerState::chosen);
        picker->createNew();
        t->get<Navigator>().pop(QVariantMap{{"firstName", "Ali"}, {"phone", "+998 "}});
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(Customer::fromVariant(chosen.first().first())->id, QStringLiteral("c9"));
        // The create arrives twice, since the client repeats it after the lost answer, but it is
        // carried out once. Both counts are needed: the 2 proves that a repeat took place.
        QCOMPARE(t.server.handled("POST", "/api/counterparties"), 1);
        QCOMPARE(t.server.count("POST", "/api/counterparties"), 2);
    }

    // A form closed with a blank first name, or by "Bekor", does nothing.
    void createNothing()
    {
        TestContext t;
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        auto picker = openPicker();
        QSignalSpy chosen(picker.get(), &CustomerPickerState::chosen);
        // Lets the opening search finish first, so that later waiting concerns only the forms.
        QTRY_COMPARE(picker->results().size(), 3);
        picker->createNew();
        t->get<Navigator>().pop(QVariantMap{{"firstName", "  "}, {"phone", "+998 "}});
        picker->createNew();
        // Cancelling closes the route with false in place of a map.
        t->get<Navigator>().pop(false);
        // There is no event to wait for when nothing should happen. Draining events and the
        // network first keeps the zero counts from passing merely because a request had not left
        // yet.
        QVERIFY(eventsDrained());
        QVERIFY(networkIdle(t));
        QCOMPARE(t.server.count("POST", "/api/counterparties"), 0);
        QCOMPARE(chosen.size(), 0);
    }

    // The country code alone, with or without its blank, and blank text all mean no number. Other
    // text loses its outer blanks and keeps the inner ones, and a foreign code passes through.
    void phoneToSend_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("start") << "+998 " << QString();
        QTest::newRow("bare code") << "+998" << QString();
        QTest::newRow("empty") << "  " << QString();
        QTest::newRow("number") << "+998 90 123 45 67 "
                                << "+998 90 123 45 67";
        QTest::newRow("other country") << "+7 912 000"
                                       << "+7 912 000";
    }
    void phoneToSend()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        // No number comes back as an empty optional; turning it into empty text lets one column
        // describe both outcomes.
        QCOMPARE(customerpicker::phoneToSend(typed).value_or(QString()), sent);
    }

    // The dialog in the window, light and dark: rows, balances and keys.
    void dialogInTheWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void dialogInTheWindow()
    {
        QFETCH(QString, theme);
        TestContext t;
        shell::serveBackground(t);
        t.server.on("GET", "/api/counterparties", FakeReply::json(obj(kPartners)));
        // The theme is in place before the window exists, so the window is built in the right
        // look.
        await(t->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        // The outer optional says whether the dialog has closed, the inner one whether a customer
        // was chosen or the dialog was cancelled.
        std::optional<std::optional<Customer>> result;
        // The coroutine reads its captures from the lambda object, so the lambda is a named local
        // that outlives both runs and not a temporary.
        auto opener = [&]() -> QCoro::Task<> { result = co_await showCustomerPicker(t->get<Navigator>()); };
        auto running = opener();
        QTRY_VERIFY(w.find("customerRow2"));
        QTRY_VERIFY(w.find("customerSearch")->hasActiveFocus());
        // A positive balance, 15000 in row 0, is labelled "Qarz". A negative one, -2000 in row 1,
        // is labelled "Haqdor" and shows its amount without the sign.
        QQuickItem *debt = findItem(w.find("customerRow0"), "balanceLabel");
        QQuickItem *owed = findItem(w.find("customerRow1"), "balanceLabel");
        QCOMPARE(debt->property("text").toString(), QStringLiteral("Qarz"));
        QCOMPARE(findItem(w.find("customerRow0"), "balanceAmount")->property("text").toString(),
                 fmt::moneySpaced(15000));
        QCOMPARE(owed->property("text").toString(), QStringLiteral("Haqdor"));
        QCOMPARE(findItem(w.find("customerRow1"), "balanceAmount")->property("text").toString(),
                 fmt::moneySpaced(2000));
        QVERIFY(debt->property("color").value<QColor>() != owed->property("color").value<QColor>());
        // Row 2 has a balance of 0 and therefore shows no balance label.
        QVERIFY(!findItem(w.find("customerRow2"), "balanceLabel")->isVisible());
        QCOMPARE(findItem(w.find("customerRow0"), "customerSubtitle")->property("text").toString(),
                 "+998 90 100 10 10 · Keshbek: " + fmt::moneySpaced(1200));
        // The search field has the focus, so this also shows that the arrow key reaches the list
        // from there.
        QTest::keyClick(w.window, Qt::Key_Down);
        // The selected row is tinted with the primary container colour at 40 %.
        QColor tint = theme == u"dark" ? QColor(0x00, 0x4B, 0x72) : QColor(0xCB, 0xE6, 0xFF);
        tint.setAlphaF(0.4f);
        const auto background = [&w](const char *row) {
            return w.find(row)
                ->property("background")
                .value<QQuickItem *>()
                ->property("color")
                .value<QColor>();
        };
        // Names hold 8 bits per channel, so 0.4 becomes 102 (0x66) on both sides and finer
        // rounding differences drop out.
        QTRY_COMPARE(background("customerRow1").name(QColor::HexArgb), tint.name(QColor::HexArgb));
        QCOMPARE(background("customerRow2").alpha(), 0);
        saveScreenshot(w.window, "customer-picker-" + theme);
        QTest::keyClick(w.window, Qt::Key_Enter);
        QTRY_VERIFY(result.has_value());
        QVERIFY(result->has_value());
        QCOMPARE((*result)->id, QStringLiteral("c2"));

        // The new-customer form over the picker.
        result.reset();
        // The result was emptied just above, so it can be filled again only by this second run.
        auto again = opener();
        QTRY_VERIFY(w.find("customerRow0"));
        QVERIFY(w.clickNamed("newCustomer"));
        QTRY_VERIFY(w.find("phoneField"));
        // A fresh form starts with the country prefix, and with no first name because nothing was
        // searched for.
        QTRY_COMPARE(w.find("phoneField")->property("text").toString(), QStringLiteral("+998 "));
        QCOMPARE(w.find("firstNameField")->property("text").toString(), QString());
        saveScreenshot(w.window, "new-customer-" + theme);
        // The boxes show the dialog's values, typed or set by the program.
        QQuickItem *dialog = w.find("newCustomerDialog");
        // Setting the value after typing catches a binding that typing has broken: the box would
        // then keep "Valiyev".
        typeThenChangeState(
            w.window, w.find("lastNameField"), "Valiyev",
            [&] { return dialog->property("lastName").toString(); },
            [&] { dialog->setProperty("lastName", "Karimov"); }, "Karimov");
        // The form lies over the picker, so it has to close first.
        QVERIFY(w.clickNamed("cancelButton"));
        QTRY_VERIFY(!w.find("newCustomerDialog"));
        QVERIFY(w.clickNamed("cancelPicker"));
        QTRY_VERIFY(result.has_value());
        // Cancelling fills the outer optional and leaves the inner one empty.
        QVERIFY(!result->has_value());
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
        // A search the field started may still be on its way; it ends before the context does.
        QTRY_VERIFY(networkIdle(t));
    }
};

} // namespace test_customer_picker

using test_customer_picker::TestCustomerPicker;
// This main creates an application with a GUI, which the window test needs.
QTEST_MAIN(TestCustomerPicker)
#include "test_customer_picker.moc"
