/*
 * Runs the staff calls of StaffEndpoints against a fake server and checks both directions: the
 * request that goes out and the value made from the reply. The tables name an operation as text,
 * and run turns that name into one real call with fixed arguments and flattens the result to JSON,
 * so calls with different return types share the same checkers. The arguments in run and the
 * expected paths and bodies in the request table are a pair and must change together. The avatar
 * upload has its own tests, because its body is a multipart form and not a fixed JSON text.
 */
#include "backoffice/staff_endpoints.h"
#include "endpoint_rows.h"
#include "record_json.h"

namespace test_staff_endpoints {
using namespace rows;

namespace {
// Expected error text for the last outcome in the two loops over writes below. Reads and the
// yes/no calls carry no text, so they expect null, an empty list or false there instead.
const QString net = QStringLiteral("Tarmoq xatosi");

// Writes a small file into the context's directory and returns its path. The quotes in the name
// are deliberate: they let the multipart test see how a quote is escaped in the form header. If
// the file can't be opened the path is returned all the same, and the failure shows up later in
// the upload's result.
QString avatarFile(TestContext &t)
{
    const QString path = t.dir.filePath(QStringLiteral("men \"yangi\".jpg"));
    QFile f(path);
    // The escape \xE0 ends at the J, which is no hex digit, so the text can follow directly. The
    // content has no zero byte, so a search for it as a C string covers all of it.
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArrayLiteral("\xFF\xD8\xFF\xE0JPEGBYTES"));
    return path;
}

// Maps an operation name to one call, waits for it and returns the result as JSON. The names are
// plain strings shared with the tables and allOps, so a new operation needs a branch here and its
// name there. The ":bare" names call the same method with optional arguments left out.
QJsonValue run(TestContext &t, const QString &op)
{
    if (op == "loadMyProfile")
        return recordjson::of(await(StaffEndpoints::of(t.ctx()).loadMyProfile()));
    if (op == "updateMyProfile")
        return toJson(await(StaffEndpoints::of(t.ctx()).updateMyProfile("Ali", "+998901234567", "Kassir")));
    if (op == "changePassword")
        return toJson(await(StaffEndpoints::of(t.ctx()).changePassword("eski12", "yangi123")));
    if (op == "uploadAvatar")
        return toJson(await(StaffEndpoints::of(t.ctx()).uploadAvatar(avatarFile(t))));
    // Flattened by hand so that an absent name becomes an empty text: a user with only an id comes
    // out as {"id":"U1","name":""}. Failure can't be told from an empty list here, since both give
    // [].
    if (op == "loadUserList") {
        QJsonArray users;
        for (const StaffUser &u : await(StaffEndpoints::of(t.ctx()).loadUserList()))
            users << QJsonObject{{"id", u.id}, {"name", u.name.value_or(QString())}};
        return users;
    }
    // The call takes email, name, password, position, role, percent and warehouse in that order.
    // Several neighbours are texts, so a swap would still compile; the distinct values here make
    // it show up in the body.
    if (op == "createUser")
        return toJson(await(StaffEndpoints::of(t.ctx()).createUser("ali@dorvexa.uz", "Ali", "maxfiy1",
                                                                   QStringLiteral("Sotuvchi"), "CASHIER", 1.5,
                                                                   QStringLiteral("W1"))));
    if (op == "createUser:bare")
        return toJson(await(StaffEndpoints::of(t.ctx()).createUser("ali@dorvexa.uz", "Ali", "maxfiy1",
                                                                   std::nullopt, "VIEWER", 0, std::nullopt)));
    if (op == "updateUser")
        return toJson(await(StaffEndpoints::of(t.ctx()).updateUser("U/1", QStringLiteral("Ali"),
                                                                   QStringLiteral("maxfiy2"), "Sotuvchi",
                                                                   "MANAGER", 2, QStringLiteral("W1"))));
    // Name and password are absent, but the position is an empty text, which is a value and is
    // sent as "". The warehouse is absent too, yet it goes out as null.
    if (op == "updateUser:bare")
        return toJson(await(StaffEndpoints::of(t.ctx()).updateUser("U/1", std::nullopt, std::nullopt,
                                                                   QString(), "ADMIN", 0, std::nullopt)));
    if (op == "loadStaff")
        return recordjson::of(await(StaffEndpoints::of(t.ctx()).loadStaff()));
    if (op == "loadSalaryList") {
        const records::ListRead<SalaryEntry> list = await(StaffEndpoints::of(t.ctx()).loadSalaryList());
        // Null is kept apart from [] here, so the table can tell a failed read from a list with no
        // rows.
        if (!list)
            return QJsonValue(QJsonValue::Null);
        QJsonArray entries;
        for (const SalaryEntry &e : *list)
            entries << QJsonObject{{"userId", e.userId}, {"balance", e.balance}};
        return entries;
    }
    if (op == "loadSalaryBalances")
        return recordjson::of(await(StaffEndpoints::of(t.ctx()).loadSalaryBalances()));
    if (op == "loadWorkMonth") {
        const std::optional<WorkMonth> m = await(StaffEndpoints::of(t.ctx()).loadWorkMonth("2025-03"));
        if (!m)
            return QJsonValue(QJsonValue::Null);
        return QJsonObject{{"employees", recordjson::of(m->employees)},
                           {"sessions", recordjson::of(m->sessions)}};
    }
    if (op == "loadSalaryHistory") {
        const std::optional<SalaryHistory> r = await(StaffEndpoints::of(t.ctx()).loadSalaryHistory("U/1"));
        // A default QJsonValue is null, so this gives the same "null" as the branches that spell
        // it out.
        if (!r)
            return QJsonValue();
        QJsonArray payments;
        // A payment whose time could not be read prints "" for paidAt. For a UTC time Qt::ISODate
        // ends in Z, so the expected "2025-03-05T03:30:00Z" also checks that the time has not been
        // shifted to local time.
        for (const SalaryPayment &p : r->payments)
            payments.append(QJsonObject{{"paidAt", p.paidAt ? p.paidAt->toString(Qt::ISODate) : QString()},
                                        {"amount", p.amount},
                                        {"account", p.account},
                                        {"note", p.note}});
        return QJsonObject{{"payments", payments}, {"total", r->total}};
    }
    if (op == "paySalary")
        return toJson(await(StaffEndpoints::of(t.ctx()).paySalary("U1", 250000.5)));
    if (op == "saveWorkSession")
        return toJson(await(StaffEndpoints::of(t.ctx()).saveWorkSession(
            "U1", "2025-03-05", "2025-03-05T09:00", "2025-03-05T18:00")));
    if (op == "telegramLinked")
        return toJson(await(StaffEndpoints::of(t.ctx()).telegramLinked()));
    if (op == "telegramLink")
        return toJson(await(StaffEndpoints::of(t.ctx()).telegramLink()));
    // The call yields no value to compare, so null is returned once it has finished. Its outcome
    // rows therefore show only that the wait ends, whatever the reply was.
    if (op == "telegramUnlink") {
        await(StaffEndpoints::of(t.ctx()).telegramUnlink());
        return QJsonValue(QJsonValue::Null);
    }
    if (op == "orgSettings")
        return recordjson::of(await(StaffEndpoints::of(t.ctx()).orgSettings()));
    if (op == "updateOrgSettings") {
        // Just two fields are set, and the expected body holds just those two. The false one
        // matters: it must be sent as false and not dropped like an unset field.
        OrgSettingsChange lowStock;
        lowStock.lowStockNotify = true;
        lowStock.lowStockEmail = false;
        return toJson(await(StaffEndpoints::of(t.ctx()).updateOrgSettings(lowStock)));
    }
    // An unknown name aborts the whole test program, so a misspelt row can't pass as a null
    // result. qFatal doesn't return, which is why no value follows it.
    qFatal("unknown operation %s", qPrintable(op));
}

// The operations given to the malformed-reply check: each name run knows, apart from the two
// ":bare" variants, which differ in what they send and not in the method called. An operation left
// out of this list is not covered by that check.
const QStringList allOps{"loadMyProfile",     "updateMyProfile",    "changePassword",  "uploadAvatar",
                         "loadUserList",      "createUser",         "updateUser",      "loadSalaryList",
                         "loadSalaryHistory", "paySalary",          "saveWorkSession", "telegramLinked",
                         "telegramLink",      "telegramUnlink",     "orgSettings",     "updateOrgSettings",
                         "loadStaff",         "loadSalaryBalances", "loadWorkMonth"};
} // namespace

class StaffEndpointsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before requests() and then runs requests() once per row. The columns must
    // exist before the first row, and each row gives operation, method, path, query and body in
    // that order, with "" for no query or no body.
    void requests_data()
    {
        addRequestColumns();

        const QString me = "/api/users/me";
        const QString link = "/api/users/me/telegram-link";
        QTest::newRow("profile") << "loadMyProfile"
                                 << "GET" << me << ""
                                 << "";
        QTest::newRow("profile update") << "updateMyProfile"
                                        << "PATCH" << me << ""
                                        << R"({"name":"Ali","phone":"+998901234567","position":"Kassir"})";
        QTest::newRow("password") << "changePassword"
                                  << "PUT" << me << ""
                                  << R"({"currentPassword":"eski12","newPassword":"yangi123"})";
        QTest::newRow("users") << "loadUserList"
                               << "GET"
                               << "/api/users"
                               << ""
                               << "";
        QTest::newRow("create user")
            << "createUser"
            << "POST"
            << "/api/users"
            << ""
            << R"({"name":"Ali","email":"ali@dorvexa.uz","password":"maxfiy1","role":"CASHIER","position":"Sotuvchi",)"
               R"("salaryPercent":1.5,"salaryWarehouseId":"W1"})";
        // The two absent values are treated differently: the position key is left out of the body,
        // while salaryWarehouseId is sent as null. A percent of 0 is still sent.
        QTest::newRow("create user, no position or warehouse")
            << "createUser:bare"
            << "POST"
            << "/api/users"
            << ""
            << R"({"name":"Ali","email":"ali@dorvexa.uz","password":"maxfiy1","role":"VIEWER","salaryPercent":0,)"
               R"("salaryWarehouseId":null})";
        // The id "U/1" must stay one path segment, so its slash is sent as %2F. Unescaped, the
        // path would read /api/users/U/1 and name another resource.
        QTest::newRow("update user")
            << "updateUser"
            << "PATCH"
            << "/api/users/U%2F1"
            << ""
            << R"({"name":"Ali","role":"MANAGER","position":"Sotuvchi","salaryPercent":2,"password":"maxfiy2",)"
               R"("salaryWarehouseId":"W1"})";
        // An absent name or password leaves its key out, so the body asks for no change to either.
        // The empty position and the null warehouse do appear, as values to be stored.
        QTest::newRow("update user, no name, password or warehouse")
            << "updateUser:bare"
            << "PATCH"
            << "/api/users/U%2F1"
            << ""
            << R"({"role":"ADMIN","position":"","salaryPercent":0,"salaryWarehouseId":null})";
        QTest::newRow("salaries") << "loadSalaryList"
                                  << "GET"
                                  << "/api/salary"
                                  << ""
                                  << "";
        // The same id with a slash now travels in the query, where a slash does not split
        // anything, so the row expects it as written.
        QTest::newRow("salary history") << "loadSalaryHistory"
                                        << "GET"
                                        << "/api/salary/history"
                                        << "userId=U/1"
                                        << "";
        QTest::newRow("pay salary") << "paySalary"
                                    << "POST"
                                    << "/api/salary"
                                    << ""
                                    << R"({"userId":"U1","amount":250000.5})";
        QTest::newRow("work month") << "loadWorkMonth"
                                    << "GET"
                                    << "/api/work-sessions"
                                    << "month=2025-03"
                                    << "";
        // Same request as "users" above. The two calls differ in how they read the reply, which
        // the outcome rows cover; "salary balances" and "salaries" are a pair of the same kind.
        QTest::newRow("staff") << "loadStaff"
                               << "GET"
                               << "/api/users"
                               << ""
                               << "";
        QTest::newRow("salary balances") << "loadSalaryBalances"
                                         << "GET"
                                         << "/api/salary"
                                         << ""
                                         << "";
        QTest::newRow("save work session")
            << "saveWorkSession"
            << "POST"
            << "/api/work-sessions"
            << ""
            << R"({"userId":"U1","day":"2025-03-05","checkIn":"2025-03-05T09:00","checkOut":"2025-03-05T18:00"})";
        QTest::newRow("telegram linked") << "telegramLinked"
                                         << "GET" << link << ""
                                         << "";
        QTest::newRow("telegram link") << "telegramLink"
                                       << "POST" << link << ""
                                       << "";
        QTest::newRow("telegram unlink") << "telegramUnlink"
                                         << "DELETE" << link << ""
                                         << "";
        QTest::newRow("organisation") << "orgSettings"
                                      << "GET"
                                      << "/api/organization"
                                      << ""
                                      << "";
        QTest::newRow("organisation update") << "updateOrgSettings"
                                             << "PATCH"
                                             << "/api/organization"
                                             << ""
                                             << R"({"lowStockNotify":true,"lowStockEmail":false})";
    }
    void requests() { checkRequest(run); }

    // Checks parts of the form instead of the whole body, because the boundary between the parts
    // is not a fixed text the test could spell out.
    void avatarGoesAsAMultipartForm()
    {
        TestContext t;
        answerAll(t.server, FakeReply::json(QJsonObject{{"url", "/uploads/a.jpg"}}));
        QCOMPARE(toJson(await(StaffEndpoints::of(t.ctx()).uploadAvatar(avatarFile(t)))),
                 QJsonValue("/uploads/a.jpg"));
        // Comes before last() so that an upload that sent nothing, or sent twice, fails here with
        // a clear count.
        QCOMPARE(t.server.requests.size(), 1);
        const RecordedRequest r = t.server.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/api/upload"));
        QVERIFY(r.header("content-type").startsWith("multipart/form-data; boundary="));
        // The blank line directly after the name means this part has no further headers, and the
        // value ends at the next line break. The match would fail if a content type were added to
        // the part.
        QVERIFY(r.body.contains("name=\"kind\"\r\n\r\navatar\r\n"));
        // A raw quote would end the file name early in the header, so men "yangi".jpg has to
        // arrive as men %22yangi%22.jpg.
        QVERIFY(r.body.contains(R"(name="file"; filename="men %22yangi%22.jpg")"));
        QVERIFY(r.body.contains("image/jpeg"));
        QVERIFY(r.body.contains("\xFF\xD8\xFF\xE0JPEGBYTES"));
    }

    void avatarOfAMissingFileSendsNothing()
    {
        TestContext t;
        // The server is ready to answer with a good url, so an upload that went ahead would return
        // a value and not pass as none by accident.
        answerAll(t.server, FakeReply::json(QJsonObject{{"url", "/uploads/a.jpg"}}));
        QCOMPARE(await(StaffEndpoints::of(t.ctx()).uploadAvatar(t.dir.filePath("yoq.png"))), std::nullopt);
        // The directory itself exists but can't be read as a file, so a check for existence alone
        // would not be enough to pass.
        QCOMPARE(await(StaffEndpoints::of(t.ctx()).uploadAvatar(t.dir.path())), std::nullopt);
        QVERIFY(t.server.requests.isEmpty());
    }

    // Each row holds an operation, a reply written as status and body, and the expected result.
    // addOutcomes adds several rows at once: after the good reply and its result come four results
    // for the less favourable cases, in a fixed order.
    void outcomes_data()
    {
        addOutcomeColumns();

        // The phone is the number 5 and not a text, so it reads as empty while the name is kept.
        // One odd field does not fail the profile, and absent fields are empty as well.
        addOutcomes("loadMyProfile", R"(200 {"data":{"name":"Ali","phone":5}})",
                    R"({"name":"Ali","phone":"","position":"","avatarUrl":"","email":"","role":""})", "null",
                    "null", "null", "null");
        // lowStockNotify is absent and comes out true, so its default is true. The next row shows
        // that the default of lowStockEmail is false, and that the number 1 is not taken as true.
        addOutcomes("orgSettings", R"(200 {"data":{"lowStockEmail":true}})",
                    R"({"lowStockNotify":true,"lowStockEmail":true})", "null", "null", "null", "null");
        QTest::newRow("orgSettings: a flag of another kind is its default")
            << "orgSettings"
            << R"(200 {"data":{"lowStockNotify":"no","lowStockEmail":1}})"
            << R"({"lowStockNotify":true,"lowStockEmail":false})";
        for (const QString op : {"loadMyProfile", "orgSettings"})
            QTest::newRow(qPrintable(op + ": data a list")) << op << R"(200 {"data":[]})"
                                                            << "null";
        // The users as the seller filter lists them: empty on any failure.
        addOutcomes("loadUserList", R"(200 {"data":[{"id":"U1","role":"ADMIN"},{"id":7,"name":"Ali"}]})",
                    R"([{"id":"U1","name":""},{"id":"7","name":"Ali"}])", "[]", "[]", "[]", "[]");
        // One bad element costs the whole list: U1 is well formed, yet the result is [] and not a
        // list with U1 alone.
        QTest::newRow("users: one without an id") << "loadUserList"
                                                  << R"(200 {"data":[{"id":"U1"},{"name":"x"}]})"
                                                  << "[]";
        // The salary rows tell a failure (null) from an empty list.
        addOutcomes("loadSalaryList", R"(200 {"data":[{"userId":"U1","balance":"5.5"}]})",
                    R"([{"userId":"U1","balance":5.5}])", "null", "null", "null", "null");
        QTest::newRow("salaries: a row without a user") << "loadSalaryList"
                                                        << R"(200 {"data":[{"balance":1}]})"
                                                        << "null";

        // Writes with the plain rule and the short network text.
        const QList<std::pair<QString, QString>> plain{{"updateMyProfile", "Saqlanmadi"},
                                                       {"changePassword", "O'zgartirilmadi"},
                                                       {"updateUser", "Saqlanmadi"}};
        // For these writes 200 is success and 201 is not: "201 {}" gives the fallback text. The
        // fourth result passed to addOutcomes is ok(), unlike for the reads, as a write needs
        // nothing from the reply's body.
        for (const auto &[op, fallback] : plain) {
            addOutcomes(op, "200 {}", ok(), err("E"), err(fallback), ok(), err(net));
            QTest::newRow(qPrintable(op + ": 201")) << op << "201 {}" << err(fallback);
            // A 400 with no body has no text to show, so the fallback is used. QTest copies the
            // row name, so the temporary behind qPrintable need only last for this statement.
            QTest::newRow(qPrintable(op + ": empty refusal")) << op << "400" << err(fallback);
        }
        QTest::newRow("update user: 403 has no text of its own") << "updateUser"
                                                                 << R"(403 {"error":"no"})" << err("no");
        // These calls accept 200 as well as 201, which is why they are kept apart from the list
        // above. Moving an operation between the lists changes which statuses it is expected to
        // accept.
        const QList<std::pair<QString, QString>> created{
            {"createUser", "Saqlanmadi"}, {"paySalary", "Berilmadi"}, {"saveWorkSession", "Saqlanmadi"}};
        for (const auto &[op, fallback] : created) {
            addOutcomes(op, "201 {}", ok(), err("E"), err(fallback), ok(), err(net));
            QTest::newRow(qPrintable(op + ": 200")) << op << "200 {}" << ok();
        }
        // For createUser a 403 has a fixed text that wins over the reply's own "no". updateUser
        // above has no such rule and passes "no" through.
        QTest::newRow("create user: 403 over the reply's text")
            << "createUser"
            << R"(403 {"error":"no"})" << err("Faqat administrator");
        QTest::newRow("create user: 403 without a body") << "createUser"
                                                         << "403" << err("Faqat administrator");

        // The url is read from the top level of the reply, not from under "data" as the other
        // reads do, and only as a text. A 201 gives null even with a url in it. A text result
        // stands in the row without quotes.
        addOutcomes("uploadAvatar", R"(200 {"url":"/uploads/a.jpg"})", "/uploads/a.jpg", "null", "null",
                    "null", "null");
        QTest::newRow("avatar: url under data") << "uploadAvatar"
                                                << R"(200 {"data":{"url":"x"}})"
                                                << "null";
        QTest::newRow("avatar: 201") << "uploadAvatar"
                                     << R"(201 {"url":"x"})"
                                     << "null";
        QTest::newRow("avatar: url a number") << "uploadAvatar"
                                              << R"(200 {"url":5})"
                                              << "null";

        // A failed read is none, never an empty history.
        const QString noHistory = "null";
        // The amount and the total are read separately: 5 is paid here while the total is 5.5, so
        // the total is taken from the reply and not summed. The absent note becomes an empty text.
        addOutcomes(
            "loadSalaryHistory",
            R"(200 {"data":[{"amount":5,"paidAt":"2025-03-05T03:30:00Z","account":"Kassa"}],"total":5.5})",
            R"({"payments":[{"paidAt":"2025-03-05T03:30:00Z","amount":5,"account":"Kassa","note":""}],)"
            R"("total":5.5})",
            noHistory, noHistory, noHistory, noHistory);
        QTest::newRow("history: total alone") << "loadSalaryHistory"
                                              << R"(200 {"total":7})"
                                              << R"({"payments":[],"total":7})";
        // Descriptive fields are lenient: "kecha" is no date and 3 is no text, so both come out
        // empty. The amount is a number in text form, and "5000.00" reads as 5000.
        QTest::newRow("history: odd fields read as defaults, an amount as written")
            << "loadSalaryHistory"
            << R"(200 {"data":[{"paidAt":"kecha","amount":"5000.00","note":3}],"total":0})"
            << R"({"payments":[{"paidAt":"","amount":5000,"account":"","note":""}],"total":0})";
        // Money is strict where the other fields are not: an amount that can't be read makes the
        // whole history null, so a wrong sum is never shown as 0. The total follows the same rule
        // below, where "7.00" gives 7 and "yetti" gives null.
        QTest::newRow("history: an amount that is no number")
            << "loadSalaryHistory"
            << R"(200 {"data":[{"amount":"besh"}],"total":0})" << noHistory;
        QTest::newRow("history: an element not an object") << "loadSalaryHistory"
                                                           << R"(200 {"data":[5],"total":0})" << noHistory;
        QTest::newRow("history: total a decimal text") << "loadSalaryHistory"
                                                       << R"(200 {"data":[],"total":"7.00"})"
                                                       << R"({"payments":[],"total":7})";
        QTest::newRow("history: total a word") << "loadSalaryHistory"
                                               << R"(200 {"data":[],"total":"yetti"})" << noHistory;
        // A missing "data" gave an empty list in the "total alone" row, but one of the wrong kind
        // fails the read.
        QTest::newRow("history: data an object") << "loadSalaryHistory"
                                                 << R"(200 {"data":{},"total":7})" << noHistory;

        // Absent employees count as an empty list. An object in their place, or one employee
        // without an id, makes the whole month null in the rows further down.
        QTest::newRow("work month: sessions without employees") << "loadWorkMonth"
                                                                << R"(200 {"data":[]})"
                                                                << R"({"employees":[],"sessions":[]})";

        // The typed readers tell a failure (null) from an empty answer.
        addOutcomes("loadStaff",
                    R"(200 {"data":[{"id":"U1","role":"ADMIN","salaryPercent":2.5,"salaryWarehouseId":null},)"
                    R"({"id":7,"name":"Ali","salaryPercent":"5","lastSeenAt":3}]})",
                    R"([{"id":"U1","role":"ADMIN","salaryPercent":2.5},{"id":"7","name":"Ali"}])", "null",
                    "null", "null", "null");
        QTest::newRow("staff: a user without an id") << "loadStaff"
                                                     << R"(200 {"data":[{"id":"U1"},{"name":"x"}]})"
                                                     << "null";
        QTest::newRow("staff: empty") << "loadStaff"
                                      << R"(200 {"data":[]})"
                                      << "[]";
        // A null balance counts as 0 and a negative one is kept. The extra name is ignored.
        addOutcomes("loadSalaryBalances",
                    R"(200 {"data":[{"userId":"U1","balance":null},{"userId":7,"balance":-5.5,"name":"x"}]})",
                    R"([{"userId":"U1","balance":0},{"userId":"7","balance":-5.5}])", "null", "null", "null",
                    "null");
        // The session keeps what it can read: the null checkOut and the text "yes" for
        // checkOutConfirmed are left out, while checkInConfirmed stays true.
        addOutcomes(
            "loadWorkMonth",
            R"(200 {"data":[{"userId":"U1","day":"2025-03-05","checkIn":"2025-03-05T03:30:00Z",)"
            R"("checkOut":null,"checkInConfirmed":true,"checkOutConfirmed":"yes"}],)"
            R"("employees":[{"id":"U1","name":"Ali"}]})",
            R"({"employees":[{"id":"U1","name":"Ali"}],"sessions":[{"userId":"U1","day":"2025-03-05",)"
            R"("checkIn":"2025-03-05T03:30:00Z","checkInConfirmed":true}]})",
            "null", "null", "null", "null");
        QTest::newRow("work month: employees an object") << "loadWorkMonth"
                                                         << R"(200 {"data":[],"employees":{}})"
                                                         << "null";
        QTest::newRow("work month: an employee without an id")
            << "loadWorkMonth"
            << R"(200 {"data":[],"employees":[{"name":"x"}]})"
            << "null";
        // The latitude is kept even though the longitude "x" is dropped, so a reader of these
        // settings can meet one without the other. The radius keeps its fraction, 150.9.
        QTest::newRow("orgSettings: geolocation")
            << "orgSettings"
            << R"(200 {"data":{"geoAttendance":true,"workLat":41.3,"workLng":"x","workRadiusM":150.9}})"
            << R"({"lowStockNotify":true,"lowStockEmail":false,"geoAttendance":true,"workLat":41.3,"workRadiusM":150.9})";

        addOutcomes("telegramLinked", R"(200 {"data":{"linked":true}})", "true", "false", "false", "false",
                    "false");
        QTest::newRow("linked: no data") << "telegramLinked"
                                         << "200 {}"
                                         << "false";
        QTest::newRow("linked: a text") << "telegramLinked"
                                        << R"(200 {"data":{"linked":"yes"}})"
                                        << "false";
        // The body says true, but the status decides first, so a refusal counts as not linked.
        QTest::newRow("linked: 403") << "telegramLinked"
                                     << R"(403 {"data":{"linked":true}})"
                                     << "false";

        addOutcomes("telegramLink", R"(200 {"data":{"link":"https://t.me/dorvexa_bot?start=x"}})",
                    "https://t.me/dorvexa_bot?start=x", "null", "null", "null", "null");
        QTest::newRow("link: none in data") << "telegramLink"
                                            << R"(200 {"data":{}})"
                                            << "null";
        QTest::newRow("link: data a text") << "telegramLink"
                                           << R"(200 {"data":"x"})"
                                           << "null";

        addOutcomes("telegramUnlink", "200 {}", "null", "null", "null", "null", "null");

        // The result is a plain yes or no with no error text. As with the first group of writes,
        // 200 is the one success status shown to count, and 201 gives false.
        addOutcomes("updateOrgSettings", "200 {}", "true", "false", "false", "true", "false");
        QTest::newRow("organisation update: 201") << "updateOrgSettings"
                                                  << "201 {}"
                                                  << "false";
    }
    void outcomes() { checkOutcome(run); }

    // Goes through run like the tables do, so the flattening of results is exercised along with
    // the reading of the replies.
    void malformedRepliesNeverCrash() { checkMalformed(run, allOps); }
};

} // namespace test_staff_endpoints

using test_staff_endpoints::StaffEndpointsTest;
// The macro defines main and creates the test object, and it needs the class by its plain name,
// hence the using line. The .moc include has to stay because the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(StaffEndpointsTest)
#include "test_staff_endpoints.moc"
