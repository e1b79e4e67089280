/*
 * Drives the demo back office over HTTP with the app's own client and checks that its answers hang
 * together: a write shows in later reads, reports equal the lists they sum up, and roles, codes
 * and devices are honoured. Each test that talks to the server builds its own DemoFixture, with a
 * new server loaded from the bundled fixtures, so writes do not leak from one test or data row to
 * the next. A test usually signs in first, which stores the token that the following requests
 * carry. Ids such as "prd-000005" and "sh-rp-1-30" and numbers such as 301 rest on the fixtures
 * and have to change with them.
 */
#include "backoffice/receiving_endpoints.h"
#include "demo_fixture.h"

#include <QHttpMultiPart>
#include <QImage>
#include <QTcpServer>
#include <QtTest>

// The client's first screens and one write per endpoint family, through the
// real ApiClient against the demo back office.
class DemoBackOfficeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A dollar receiving keeps its prices and total in so'm, on create and
    // on update, and the supplier's balance moves by that total.
    void foreignReceivingInSom()
    {
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // Asks the server again on each call, so the same lambda gives the balance before and
        // after a write.
        const auto balance = [&] {
            const ApiResponse r = await(d.api->get("/api/counterparties/cp-s1"));
            return r.json[QStringLiteral("data")][QStringLiteral("balance")].toDouble();
        };
        const double before = balance();
        ReceivingEndpoints &endpoints = ReceivingEndpoints::of(*d.app);
        // The document is built in a lambda called on the spot. The d inside it is the document
        // and hides the fixture of the same name.
        const WriteResult created = await(endpoints.createReceiving(
            [&] {
                GoodsDocument d;
                d.counterpartyId = "cp-s1";
                d.warehouseId = "wh-1";
                d.date = "2026-01-05T07:30:00Z";
                d.currency = QString("USD");
                // Three pieces at 2 dollars: 6 dollars in all, or 6 * 12650 = 75900 so'm.
                d.items = GoodsDocumentLine::of({DocItemInput{"prd-000001", 3, 2}});
                return d;
            }(),
            ActionKey()));
        QVERIFY2(!created.hasError(), qPrintable(created.errorText()));
        const QString id = created.values.value("id").toString();
        const auto stored = [&] {
            return await(d.api->get("/api/receivings/" + id)).json[QStringLiteral("data")].toObject();
        };
        // The stored price is 2 * 12650 = 25300 so'm, not the 2 that was sent. The rate is kept
        // next to it, so the dollar price can still be worked out.
        QCOMPARE(stored()["items"][0]["price"].toDouble(), 2 * 12650.0);
        QCOMPARE(stored()["total"].toDouble(), 6 * 12650.0);
        QCOMPARE(stored()["rate"].toDouble(), 12650.0);
        // A receiving from a supplier lowers the balance: it moves by -75900.
        QCOMPARE(balance() - before, -6 * 12650.0);
        const WriteResult updated = await(endpoints.updateReceiving(
            [&] {
                GoodsDocument d;
                // The same document is sent again under its id, with only the price changed, from
                // 2 dollars to 1.
                d.id = id;
                d.counterpartyId = "cp-s1";
                d.warehouseId = "wh-1";
                d.date = "2026-01-05T07:30:00Z";
                d.currency = QString("USD");
                d.items = GoodsDocumentLine::of({DocItemInput{"prd-000001", 3, 1}});
                return d;
            }(),
            ActionKey()));
        QVERIFY2(!updated.hasError(), qPrintable(updated.errorText()));
        QCOMPARE(stored()["total"].toDouble(), 3 * 12650.0);
        // Measured from the balance before the first write, so the update has to take back the old
        // total before applying the new one. The result is -37950; adding the new total on top of
        // the old would give -113850.
        QCOMPARE(balance() - before, -3 * 12650.0);
    }

    void listensOnLoopbackOnly()
    {
        DemoFixture d;
        const auto servers = d.server->servers();
        // Exactly one listening socket, so there is no second one on another interface that the
        // address check would miss.
        QCOMPARE(servers.size(), 1);
        QCOMPARE(servers.first()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    }

    void signInThenRetailPointAndCatalogueSync()
    {
        DemoFixture d;
        const ApiResponse login = d.signIn(DemoFixture::kOwner);
        QCOMPARE(login.status, 200);
        const QJsonObject user = login.json[QStringLiteral("user")].toObject();
        QCOMPARE(user.value("role").toString(), QStringLiteral("OWNER"));
        QVERIFY(user.value("id").isString());
        // The reply is made from a stored user record, and the fields that belong to the password
        // must not travel with it.
        QVERIFY(!user.contains("passwordHash") && !user.contains("salt"));

        const QJsonArray points = dataList(await(d.api->get("/api/retail-points")));
        QVERIFY(points.size() >= 2);
        const QJsonObject point = points.first().toObject();
        for (const char *key : {"id", "name", "warehouseId"})
            QVERIFY2(point.value(key).isString(), key);
        // Needs a first point with an open shift in the fixtures: first() must not be called on an
        // empty array.
        const QJsonObject open = point.value("shifts").toArray().first().toObject();
        QVERIFY(open.value("id").isString());
        QVERIFY(open.value("number").isDouble());

        const ApiResponse shift = await(
            d.api->get("/api/retail-shifts", {{"pointId", point.value("id").toString()}, {"active", "1"}}));
        // The shift is reached by two routes, inside the point and by the "active" query, and both
        // have to name the same one.
        QCOMPARE(shift.json["data"].toObject().value("id"), open.value("id"));

        const QJsonArray catalogue = dataList(
            await(d.api->get("/api/retail-pos/products", {{"pointId", point.value("id").toString()}})));
        QVERIFY(catalogue.size() >= 250);
        // Collects the ids to find duplicates: a repeated id leaves the set smaller than the list.
        // The client's products table has id and point as its key, so a repeat within one point
        // would clash there.
        QSet<QString> ids;
        for (const QJsonValue &v : catalogue) {
            const QJsonObject p = v.toObject();
            QVERIFY(p.value("id").isString() && p.value("name").isString());
            QVERIFY(p.value("salePrice").toDouble() > 0);
            QVERIFY(p.value("available").isDouble());
            ids.insert(p.value("id").toString());
        }
        QCOMPARE(ids.size(), catalogue.size());

        // The first picture of the catalogue is a real image, served without a token.
        const QString image = catalogue.first().toObject().value("imageUrl").toString();
        // A second client with no secret store, so it has no token to send, unlike d.api.
        ApiClient anonymous(d.server->baseUrl(), nullptr);
        const ApiResponse png = await(anonymous.get(image));
        QCOMPARE(png.status, 200);
        // fromData gives a null image when the bytes do not decode as PNG, so an error page sent
        // with status 200 would fail here.
        QVERIFY(!QImage::fromData(png.raw, "PNG").isNull());
    }

    void firstScreensReadTheirData_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("listKey");
        QTest::newRow("products") << "/api/products?type=PRODUCT"
                                  << "data";
        QTest::newRow("groups") << "/api/groups"
                                << "data";
        QTest::newRow("sales") << "/api/retail-sales?take=50&skip=0"
                               << "data";
        QTest::newRow("shifts") << "/api/retail-shifts?pointId=rp-1"
                                << "data";
        // The empty q is sent as it is and must mean "no filter", not "match nothing".
        QTest::newRow("counterparties") << "/api/counterparties?q=&lite=1"
                                        << "data";
        QTest::newRow("tasks") << "/api/tasks"
                               << "data";
        // The one endpoint here that answers its list under "items" instead of "data", which is
        // why the key is a column of the table.
        QTest::newRow("notifications") << "/api/notifications"
                                       << "items";
        QTest::newRow("receivings") << "/api/receivings"
                                    << "data";
        QTest::newRow("payments") << "/api/payments?take=30&skip=0"
                                  << "data";
        QTest::newRow("cash accounts") << "/api/cash-accounts"
                                       << "data";
        QTest::newRow("expenses") << "/api/cash-expense?perPage=200"
                                  << "data";
        QTest::newRow("users") << "/api/users"
                               << "data";
        QTest::newRow("salary") << "/api/salary"
                                << "data";
    }
    void firstScreensReadTheirData()
    {
        QFETCH(QString, path);
        QFETCH(QString, listKey);
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const QUrl url(path);
        // The client takes path and query apart, so the row's single string is split:
        // "/api/payments?take=30&skip=0" becomes the path and the pairs take=30 and skip=0.
        const QueryItems query = queryOf(url);
        const ApiResponse r = await(d.api->get(url.path(), query));
        QCOMPARE(r.status, 200);
        // A missing key also reads as an empty array, so this catches a wrong list name as well as
        // an empty list.
        QVERIFY(!r.json[listKey].toArray().isEmpty());
    }

    void indicatorsAndShiftReportAddUp()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        const QJsonObject ind =
            await(d.api->get("/api/indicators", {{"range", "month"}})).json["data"].toObject();
        // Adds up the bars of the chart, which must come to the same sum as the total shown beside
        // it.
        double chart = 0;
        for (const QJsonValue &v : ind.value("sales").toObject().value("current").toArray())
            chart += v.toDouble();
        const QJsonObject totals = ind.value("totals").toObject();
        QVERIFY(totals.value("salesCount").toInt() > 0);
        // QCOMPARE on doubles allows a tiny relative difference, so the order of adding does not
        // matter.
        QCOMPARE(chart, totals.value("salesSum").toDouble());
        QCOMPARE(ind.value("labels").toArray().size(),
                 ind.value("sales").toObject().value("current").toArray().size());

        // A shift's report counts exactly the sales listed for that shift.
        const QJsonObject report = await(d.api->get("/api/retail-shifts/sh-rp-1-3"))
                                       .json["data"]
                                       .toObject()
                                       .value("summary")
                                       .toObject();
        // "take" has to be larger than the number of sales in the shift; a list cut short would
        // disagree with the report's count.
        const ApiResponse listed =
            await(d.api->get("/api/retail-sales", {{"shiftId", "sh-rp-1-3"}, {"take", "500"}}));
        double sum = 0;
        for (const QJsonValue &v : dataList(listed))
            sum += v.toObject().value("total").toDouble();
        QCOMPARE(report.value("salesCount").toInt(), dataList(listed).size());
        QCOMPARE(report.value("salesTotal").toDouble(), sum);
    }

    // "week" and "month" are the calendar week from Monday and the month
    // from the 1st in Tashkent time, whatever the hour: their totals are the
    // profit analysis of those days.
    void weekAndMonthAreCalendarPeriods_data()
    {
        QTest::addColumn<QDateTime>("now");
        // Turns a wall-clock time in Tashkent, five hours ahead of UTC, into UTC. Monday 00:30
        // becomes Sunday 19:30 UTC, so code that takes the UTC date lands in the wrong week.
        const auto at = [](const QDate &day, int hour, int minute) {
            return QDateTime(day, QTime(hour, minute), Qt::UTC).addSecs(-5 * 3600);
        };
        // The dates are built around the real day because the fixture loads its data with the
        // current time; a fixed date could fall where there are no sales.
        const QDateTime real = QDateTime::currentDateTimeUtc();
        const QDate today = real.addSecs(5 * 3600).date();
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday: a Wednesday gives 1 - 3 = -2 days, a
        // Sunday -6, a Monday 0.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const QDate first(today.year(), today.month(), 1);
        QTest::newRow("now") << real;
        QTest::newRow("Monday just after midnight") << at(monday, 0, 30);
        // The last half hour of the previous week, which must still be counted as that week and
        // not the one about to begin.
        QTest::newRow("Sunday just before midnight") << at(monday.addDays(-1), 23, 30);
        QTest::newRow("the 1st just after midnight") << at(first, 0, 30);
        QTest::newRow("the month's last day late") << at(first.addDays(-1), 23, 59);
    }
    void weekAndMonthAreCalendarPeriods()
    {
        QFETCH(QDateTime, now);
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        // Only the server's idea of now changes, and only after the fixtures are loaded and the
        // sign-in is done. The time is captured by value and stands still for all requests below.
        d.server->organisation().clock = [now] { return now; };
        // The five hours are added before the date is taken. With now at Sunday 19:30 UTC this
        // gives Monday, while now.date() would give Sunday and so the week before.
        const QDate today = now.addSecs(5 * 3600).date();
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        const QDate first(today.year(), today.month(), 1);
        // Both periods run to their last day even if it is still ahead: 7 days for the week, 28 to
        // 31 for the month.
        for (const auto &[range, from, days] :
             {std::tuple{"week", monday, 7}, std::tuple{"month", first, first.daysInMonth()}}) {
            const QJsonObject ind =
                await(d.api->get("/api/indicators", {{"range", range}})).json["data"].toObject();
            const QJsonArray labels = ind.value("labels").toArray();
            QCOMPARE(labels.size(), days);
            QCOMPARE(labels.first().toString(), from.toString("dd.MM"));
            // The last day is days - 1 after the first, since both ends count: Monday plus 6 is
            // Sunday.
            QCOMPARE(labels.last().toString(), from.addDays(days - 1).toString("dd.MM"));
            // The report gets the same first and last day as explicit dates, so it does not depend
            // on how the server works out "week" or "month".
            const QJsonObject profit =
                await(d.api->get("/api/reports/product-profit",
                                 {{"from", from.toString(Qt::ISODate)},
                                  {"to", from.addDays(days - 1).toString(Qt::ISODate)}}))
                    .json["totals"]
                    .toObject();
            const QJsonObject totals = ind.value("totals").toObject();
            // The two endpoints may differ by up to 1, so the sums are compared with that margin
            // and not for equality. The range name is printed on failure to show which period was
            // off.
            QVERIFY2(qAbs(totals.value("salesSum").toDouble() - profit.value("revenue").toDouble()) <= 1,
                     range);
            QVERIFY2(qAbs(totals.value("profit").toDouble() - profit.value("profit").toDouble()) <= 1, range);
        }
    }

    // Each family: one write, then the read that shows its effect.
    void writesChangeWhatReadsAnswer_data()
    {
        // A row is one write (method, path, body, expected status), then a list to read and the
        // key and value to look for in it. "present" says whether a row with that value must be
        // there after the write; before it, the opposite must hold.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("readPath");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        // One document line shared by the stock-in and supplier order rows.
        const QJsonArray line{QJsonObject{{"productId", "prd-000002"}, {"quantity", 3}, {"price", 1000}}};
        QTest::newRow("product created")
            << QByteArray("POST") << "/api/products"
            << QJsonObject{{"name", "Sinov mahsuloti"}, {"salePrice", 12000}, {"autoBarcode", true}} << 201
            << "/api/products"
            << "name" << QJsonValue("Sinov mahsuloti") << true;
        // In the deletion rows "present" is false, so the id must be in the fixtures to begin
        // with.
        QTest::newRow("product deleted")
            << QByteArray("DELETE") << "/api/products/prd-000003" << QJsonObject{} << 200 << "/api/products"
            << "id" << QJsonValue("prd-000003") << false;
        // The large "take" matters: with a short page the sale could be missing from the list
        // without having been voided.
        QTest::newRow("sale voided") << QByteArray("DELETE") << "/api/retail-sales/sale-1001" << QJsonObject{}
                                     << 200 << "/api/retail-sales?take=1000"
                                     << "id" << QJsonValue("sale-1001") << false;
        QTest::newRow("customer created")
            << QByteArray("POST") << "/api/counterparties"
            << QJsonObject{{"name", "Yangi mijoz"}, {"type", "CUSTOMER"}, {"phone", "+998 90 000 11 22"}}
            << 201 << "/api/counterparties"
            << "name" << QJsonValue("Yangi mijoz") << true;
        QTest::newRow("payment recorded") << QByteArray("POST") << "/api/payments"
                                          << QJsonObject{{"type", "INCOMING"},
                                                         {"counterpartyId", "cp-c1"},
                                                         {"amount", 50000.0},
                                                         {"comment", "Sinov to'lovi"}}
                                          << 201 << "/api/payments"
                                          << "comment" << QJsonValue("Sinov to'lovi") << true;
        // The comment text serves as the mark to search for, as the id of the new document is not
        // known when the table is built.
        QTest::newRow("stock-in") << QByteArray("POST") << "/api/stock-ops"
                                  << QJsonObject{{"type", "RECEIPT"},
                                                 {"warehouseId", "wh-main"},
                                                 {"comment", "Sinov kirimi"},
                                                 {"items", line}}
                                  << 201 << "/api/stock-ops?type=RECEIPT"
                                  << "comment" << QJsonValue("Sinov kirimi") << true;
        // Found by its supplier, so this works only while the fixtures hold no order for cp-s6;
        // one there would fail the check made before the write.
        QTest::newRow("supplier order")
            << QByteArray("POST") << "/api/supplier-orders"
            << QJsonObject{{"counterpartyId", "cp-s6"}, {"warehouseId", "wh-main"}, {"items", line}} << 201
            << "/api/supplier-orders"
            << "counterpartyId" << QJsonValue("cp-s6") << true;
        QTest::newRow("expense") << QByteArray("POST") << "/api/cash-expense"
                                 << QJsonObject{{"accountId", "ca-1"},
                                                {"amount", 25000.0},
                                                {"article", "Transport"},
                                                {"comment", "Sinov xarajati"}}
                                 << 201 << "/api/cash-expense?perPage=200"
                                 << "comment" << QJsonValue("Sinov xarajati") << true;
        QTest::newRow("employee") << QByteArray("POST") << "/api/users"
                                  << QJsonObject{{"name", "Yangi xodim"},
                                                 {"email", "yangi@baraka-market.uz"},
                                                 {"password", "parol123"},
                                                 {"role", "CASHIER"},
                                                 {"salaryPercent", 2.0},
                                                 {"salaryWarehouseId", QJsonValue::Null}}
                                  << 201 << "/api/users"
                                  << "email" << QJsonValue("yangi@baraka-market.uz") << true;
        QTest::newRow("task deleted")
            << QByteArray("DELETE") << "/api/tasks/tsk-4" << QJsonObject{} << 200 << "/api/tasks"
            << "id" << QJsonValue("tsk-4") << false;
        // The device list is read as dev-test. No device is "current" until the heartbeat
        // registers that id, and afterwards its row is. The value is a JSON true, which does not
        // equal the text "true".
        QTest::newRow("heartbeat") << QByteArray("POST") << "/api/chat/heartbeat"
                                   << QJsonObject{{"deviceId", "dev-test"},
                                                  {"name", "Windows kompyuter"},
                                                  {"platform", "windows"}}
                                   << 200 << "/api/devices?deviceId=dev-test"
                                   << "current" << QJsonValue(true) << true;
    }
    void writesChangeWhatReadsAnswer()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QString, readPath);
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        // Sends a new request on each call, so the second call sees the state after the write.
        const auto read = [&] {
            const QUrl url(readPath);
            QueryItems query;
            for (const auto &[k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
                query.append({k, v});
            return dataList(await(d.api->get(url.path(), query)));
        };
        // Without this check a row could pass with a write that did nothing, if the fixtures
        // already held the value or lacked the id.
        QCOMPARE(hasRow(read(), key, value), !present);
        // Anything but DELETE goes out as a POST, so a row with another method would need a branch
        // here. The body column is not used for DELETE.
        const ApiResponse r = method == "DELETE" ? await(d.api->del(path)) : await(d.api->post(path, body));
        QCOMPARE(r.status, status);
        // Writes answer either with the object they made under "data" or with a plain "ok": true;
        // both forms count.
        QVERIFY(r.json["data"].isObject() || r.json["ok"].toBool());
        QCOMPARE(hasRow(read(), key, value), present);
    }

    void createdProductsAreNumberedWithFreshBarcodes()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        // The barcode is two spaces, as from a field left blank on a form. It has to count as
        // empty, so that autoBarcode still makes one.
        const ApiResponse made = await(d.api->post("/api/products", QJsonObject{{"name", "Yangi non"},
                                                                                {"salePrice", 4000.0},
                                                                                {"barcode", "  "},
                                                                                {"autoBarcode", true},
                                                                                {"initialQuantity", 7.0}}));
        QCOMPARE(made.status, 201);
        const QString id = made.json["data"]["id"].toString();
        const QJsonObject p = await(d.api->get("/api/products/" + pathSegment(id))).json["data"].toObject();
        // 301 is the next free number after the fixtures' products, and the copy made below gets
        // 302. Products added to the fixtures can shift both.
        QCOMPARE(p.value("productNumber").toInt(), 301);
        const QString code = p.value("barcode").toString();
        // Thirteen characters is the length of an EAN-13 code.
        QCOMPARE(code.size(), 13);
        // Searching by the new code must find this product alone, which shows that the code was
        // not in use already.
        QVERIFY(dataList(await(d.api->get("/api/products", {{"q", code}}))).size() == 1);
        // The initial quantity of 7 is not just a field of the request: it has to appear as a
        // stock row of the product.
        QVERIFY(hasRow(p.value("stocks").toArray(), "quantity", 7.0));

        const ApiResponse copy = await(d.api->post("/api/products/" + pathSegment(id) + "/duplicate"));
        QCOMPARE(copy.status, 201);
        QCOMPARE(copy.json["data"]["productNumber"].toInt(), 302);
        // A copy that kept the barcode would make a scan ambiguous, so it needs one of its own.
        QVERIFY(copy.json["data"]["barcode"].toString() != code);
    }

    void stockFollowsSalesAndReturns()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        // The reply is an object keyed by product id. An id missing from it reads as 0, not as an
        // error.
        const auto available = [&](const QString &id) {
            const ApiResponse r =
                await(d.api->get("/api/retail-pos/stock", {{"warehouseId", "wh-1"}, {"productIds", id}}));
            return r.json["data"].toObject().value(id).toDouble();
        };
        // A return in the open shift puts the goods back on the point's shelf.
        const double before = available("prd-000005");
        // The return names only the shift, no warehouse, so the server has to find from the shift
        // that the goods go back to wh-1, the warehouse read above.
        const ApiResponse ret = await(d.api->post(
            "/api/retail-returns",
            QJsonObject{{"shiftId", "sh-rp-1-30"},
                        {"items", QJsonArray{QJsonObject{
                                      {"productId", "prd-000005"}, {"quantity", 2}, {"price", 5000}}}}}));
        QCOMPARE(ret.status, 201);
        QVERIFY(ret.json["data"]["number"].toInt() > 0);
        QCOMPARE(available("prd-000005"), before + 2);
        // Deleting the return takes the 2 pieces off the shelf again, so the stock ends exactly
        // where it started.
        QCOMPARE(await(d.api->del("/api/retail-returns/" + ret.json["data"]["id"].toString())).status, 200);
        QCOMPARE(available("prd-000005"), before);
    }

    void cashierIsRefusedAdministratorWrites()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kCashier);
        const ApiResponse r =
            await(d.api->post("/api/products", QJsonObject{{"name", "X"}, {"salePrice", 1000}}));
        // 403 and not 401: the sign-in is valid, the role is not enough.
        QCOMPARE(r.status, 403);
        QVERIFY(r.json["error"].isString());
        // The same cashier may still read products, so the refusal is about the write and not
        // about the account or its token.
        QCOMPARE(await(d.api->get("/api/products", {{"type", "PRODUCT"}})).status, 200);
    }

    void productImageUploadReplacesThePicture()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        // Only the beginning looks like a PNG. The upload is compared as bytes and not decoded
        // here, so a real picture is not needed.
        const QByteArray bytes = "\x89PNG fake picture bytes";
        auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
        // Captures form by reference, so it can be used only until the form is moved into
        // sendMultipart below.
        const auto field = [&form](const QByteArray &name, const QByteArray &value) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + "\"");
            part.setBody(value);
            form->append(part);
        };
        // The plain fields tell the server what the file is for and which product it belongs to.
        field("kind", "product-image");
        field("productId", "prd-000007");
        QHttpPart file;
        // The file name tries to climb out of the upload folder. The address that comes back must
        // lie under /media/uploads/ and contain no "..".
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       "form-data; name=\"file\"; filename=\"../../rasm.png\"");
        file.setHeader(QNetworkRequest::ContentTypeHeader, "image/png");
        file.setBody(bytes);
        form->append(file);
        const ApiResponse up = await(d.api->sendMultipart("/api/upload", std::move(form)));
        QCOMPARE(up.status, 200);
        const QString url = up.json["url"].toString();
        QVERIFY(url.startsWith("/media/uploads/") && !url.contains(".."));
        // The upload alone updates the product: no separate write sets imageUrl.
        QCOMPARE(await(d.api->get("/api/products/prd-000007")).json["data"]["imageUrl"].toString(), url);
        QCOMPARE(await(d.api->get(url)).raw, bytes);
    }

    void smsSignInAndPasswordReset()
    {
        DemoFixture d;
        const QString phone = QStringLiteral("+998 93 555 77 88");
        // The code is the one accepted further down, but none has been requested for this phone
        // yet, so it must be refused.
        QCOMPARE(await(d.api->post("/api/auth/sms/verify", QJsonObject{{"phone", phone}, {"code", "777777"}}))
                     .status,
                 400);
        QVERIFY(
            await(d.api->post("/api/auth/sms/request", QJsonObject{{"phone", phone}})).json["ok"].toBool());
        const ApiResponse wrong =
            await(d.api->post("/api/auth/sms/verify", QJsonObject{{"phone", phone}, {"code", "123456"}}));
        // A wrong code is refused without using up the request: the right one still works in the
        // next call.
        QCOMPARE(wrong.status, 400);
        const ApiResponse ok =
            await(d.api->post("/api/auth/sms/verify", QJsonObject{{"phone", phone}, {"code", "777777"}}));
        QCOMPARE(ok.status, 200);
        // The account is found by the phone number alone and is the same cashier that the password
        // tests sign in as.
        QCOMPARE(ok.json["user"]["email"].toString(), QString::fromLatin1(DemoFixture::kCashier));

        // A reset has a request of its own; the code used above for signing in is not carried over
        // by this test.
        await(d.api->post("/api/auth/sms/reset-request", QJsonObject{{"phone", phone}}));
        const ApiResponse reset = await(
            d.api->post("/api/auth/sms/reset",
                        QJsonObject{{"phone", phone}, {"code", "777777"}, {"newPassword", "yangi-parol"}}));
        QVERIFY(reset.json["ok"].toBool());
        // signIn falls back to the default password, which the reset has just replaced, so 401 is
        // the right answer here.
        QCOMPARE(d.signIn(DemoFixture::kCashier).status, 401);
        QCOMPARE(d.signIn(DemoFixture::kCashier, "yangi-parol").status, 200);
    }

    void removedDeviceIsReportedRevokedUntilNextSignIn()
    {
        DemoFixture d;
        d.signIn(DemoFixture::kOwner);
        // The same heartbeat is sent before and after the removal, so the device differs in
        // nothing but having been removed.
        const QJsonObject beat{{"deviceId", "dev-a"}, {"name", "Windows kompyuter"}, {"platform", "windows"}};
        await(d.api->post("/api/chat/heartbeat", beat));
        // Reads the flag by polling as this device. A missing flag reads as false, so the checks
        // for true are the ones that prove it is sent.
        const auto revoked = [&] {
            return await(d.api->get("/api/chat/poll", {{"deviceId", "dev-a"}}))
                .json["data"]["deviceRevoked"]
                .toBool();
        };
        QVERIFY(!revoked());
        QCOMPARE(await(d.api->del("/api/devices/dev-a")).status, 200);
        QVERIFY(revoked());
        // A client that is still running goes on sending heartbeats. They must not bring a removed
        // device back, or the removal would undo itself.
        await(d.api->post("/api/chat/heartbeat", beat));
        QVERIFY(revoked());
        // Only a new sign-in lifts the mark. It names no device, just the account, and the next
        // poll for dev-a is clear again.
        d.signIn(DemoFixture::kOwner);
        QVERIFY(!revoked());
    }
};

// Unlike the database test this one uses the full main, with a GUI application object where the
// GUI module is linked. The .moc include below is needed for the Q_OBJECT class in this .cpp file.
QTEST_MAIN(DemoBackOfficeTest)
#include "test_demo_backoffice.moc"
