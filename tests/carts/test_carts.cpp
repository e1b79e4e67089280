/*
 * Checks that CartsController restores carts from a stored JSON text, keeps line quantities within
 * stock, and writes its state back after changes. Tests seed or read the text under kStored
 * directly and get the controller through restored(), which waits for the asynchronous read to
 * end. Where the order of reads and writes matters, a GatedSecretBackend holds them back so that
 * the state in between can be checked. The cart counter is static and outlives a test, so ids are
 * compared with a number read beforehand, not with fixed ones.
 */
#include "core/app_context.h"
#include "core/secure_store.h"
#include "features/carts/cart_records.h"
#include "features/carts/carts_controller.h"
#include "gated_secret_backend.h"
#include "test_context.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace {

// Must equal the key the controller itself uses, because the tests seed and inspect the store
// behind its back.
const QString kStored = QStringLiteral("str_cart_state");

Product product(const QString &id, double available, double sale = 9000, double retail = 0)
{
    Product p;
    p.id = id;
    p.pointId = QStringLiteral("P");
    p.name = QStringLiteral("Mahsulot ") + id;
    p.unit = QStringLiteral("kg");
    p.salePrice = sale;
    p.retailPrice = retail;
    p.available = available;
    return p;
}

// An undefined activeId leaves the member out, while a null one is written as JSON null.
QString savedText(const QJsonArray &carts, const QJsonValue &activeId)
{
    QJsonObject json{{"carts", carts}};
    if (!activeId.isUndefined())
        json.insert("activeId", activeId);
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QJsonObject cartJson(const QString &id, const QJsonArray &items = {})
{
    return {{"id", id}, {"customer", QJsonValue::Null}, {"items", items}};
}

QStringList ids(const CartsState &state)
{
    QStringList out;
    for (const CartData &cart : state.carts)
        out << cart.id;
    return out;
}

QList<double> quantities(const CartsController &carts)
{
    QList<double> out;
    for (const CartItem &line : carts.cartItems())
        out << line.quantity;
    return out;
}

// Changes made before the read ends take another path, so tests that are not about restoring start
// from here.
CartsController &restored(TestContext &t)
{
    auto &carts = t->get<CartsController>();
    // QTRY_VERIFY contains a bare return, which would not compile in a function returning a
    // reference, so it sits in a void lambda. On a timeout the test is marked failed but the
    // caller still gets the controller.
    [&] { QTRY_VERIFY(!carts.restoring()); }();
    return carts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// it is named after.
class CartsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the saved value gives back: the carts in their order and the
    // active one, or the first state when there is nothing usable.
    void restore_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("ids"); // empty: the first state
        QTest::addColumn<QString>("active");
        // Lower bound for the next cart number after restoring: saved ids c3 and c7 give 7 + 1 =
        // 8. Only a bound is possible, as earlier rows may have moved the counter further.
        QTest::addColumn<qint64>("counterAtLeast");

        const QJsonArray two{cartJson("c3"), cartJson("c7")};
        QTest::newRow("nothing stored") << QString() << QStringList() << QString() << qint64(0);
        // c9 is not among the saved carts, so the first one, c3, becomes active.
        QTest::newRow("active id gone")
            << savedText(two, "c9") << QStringList{"c3", "c7"} << "c3" << qint64(8);
        QTest::newRow("active id kept")
            << savedText(two, "c7") << QStringList{"c3", "c7"} << "c7" << qint64(8);
        // QJsonValue() is null, not undefined, so the text holds "activeId": null.
        QTest::newRow("no active id")
            << savedText(two, QJsonValue()) << QStringList{"c3", "c7"} << "c3" << qint64(8);
        QTest::newRow("id without digits")
            << savedText({cartJson("x")}, "x") << QStringList{"x"} << "x" << qint64(0);
        // Twenty digits do not fit in a qint64. The cart must still load under its full id, and no
        // bound is derived from the number.
        QTest::newRow("huge id") << savedText({cartJson("c99999999999999999999")}, "c1")
                                 << QStringList{"c99999999999999999999"} << "c99999999999999999999"
                                 << qint64(0);
        QTest::newRow("no carts") << savedText({}, "c1") << QStringList() << QString() << qint64(0);
        QTest::newRow("not json") << "{carts: oops" << QStringList() << QString() << qint64(0);
        QTest::newRow("carts not a list")
            << R"({"carts":{"id":"c1"}})" << QStringList() << QString() << qint64(0);
        QTest::newRow("cart id not text")
            << savedText({QJsonObject{{"id", 5}}}, "c1") << QStringList() << QString() << qint64(0);
        // A bad line spoils the saved value as a whole: the first state is expected, not c2 with
        // the line dropped.
        QTest::newRow("line without product id")
            << savedText({cartJson("c2", {QJsonObject{{"name", "A"}}})}, "c2") << QStringList() << QString()
            << qint64(0);
        // The text "9" is not converted to a number, and c2 is given up with its line.
        QTest::newRow("line price not a number")
            << savedText({cartJson("c2", {QJsonObject{{"productId", "p"}, {"price", "9"}}})}, "c2")
            << QStringList() << QString() << qint64(0);
    }
    void restore()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ids);
        QFETCH(QString, active);
        QFETCH(qint64, counterAtLeast);
        TestContext t;
        // A null text means the key is absent, which differs from storing an empty one.
        if (!stored.isNull())
            t.secrets->values.insert(kStored, stored);
        // Reading the number does not use it up: the first cart the controller makes takes it. It
        // has to be read before the controller exists.
        const qint64 first = CartsController::nextCartNumber();
        CartsController &carts = restored(t);
        if (ids.isEmpty()) {
            // The fetched local ids hides the helper of the same name, hence the leading colons.
            QCOMPARE(::ids(carts.state()), QStringList{QStringLiteral("c%1").arg(first)});
            QCOMPARE(carts.state().activeId, QStringLiteral("c%1").arg(first));
            QVERIFY(carts.cartItems().isEmpty());
        } else {
            QCOMPARE(::ids(carts.state()), ids);
            QCOMPARE(carts.activeCart().id, active);
        }
        // With first at 20 and a saved c7 the bound is max(8, 21) = 21; with first at 1 it is
        // max(8, 2) = 8. A lower counter could hand out an id already in use.
        QVERIFY(CartsController::nextCartNumber() >= std::max(counterAtLeast, first + 1));
        // Restoring writes nothing.
        QCOMPARE(t.secrets->values.value(kStored), stored);
    }

    // Missing members of a saved line take their defaults; a line and a cart
    // with a customer survive a round trip.
    void savedFormRoundTrip()
    {
        const auto line = CartItem::fromJson(QJsonObject{{"productId", "p1"}, {"price", 5}});
        QVERIFY(line);
        QCOMPARE(line->quantity, 1.0);
        QCOMPARE(line->unit, QStringLiteral("dona"));
        QCOMPARE(line->name, QString());
        QVERIFY(!line->imageUrl);

        CartData cart{"c4", {*line}, Customer{"cu1", "Vali", QStringLiteral("+998901112233"), 1500, 20}};
        // The optional picture was unset in the parsed line, so it is set here to take its filled
        // form through the text as well.
        cart.items[0].imageUrl = QStringLiteral("/media/p1.jpg");
        const CartsState state{{cart}, "c4"};
        const auto back = cartsFromText(state.toText());
        QVERIFY(back);
        QCOMPARE(*back, state);
    }

    // Adding the same product again raises its line by 1 up to the stock. With 2 available, three
    // additions give 1, 2 and 2.
    void addProduct()
    {
        TestContext t;
        CartsController &carts = restored(t);
        const Product two = product("p2", 2);
        QList<QList<double>> seen;
        for (int i = 0; i < 3; ++i) {
            carts.addProduct(two);
            seen << quantities(carts);
        }
        QCOMPARE(seen, (QList<QList<double>>{{1}, {2}, {2}}));

        // A product with nothing available opens no line, so the count stays at 1.
        carts.addProduct(product("none", 0));
        QCOMPARE(carts.cartItems().size(), 1);

        // Newest first, at the selling price.
        carts.addProduct(product("sale", 5, 9000, 0));
        // A retail price above 0 replaces the sale price, so this line costs 9500, while the one
        // before, with retail 0, costs 9000.
        carts.addProduct(product("retail", 5, 9000, 9500));
        QCOMPARE(carts.cartItems().at(0).productId, QStringLiteral("retail"));
        QCOMPARE(carts.cartItems().at(0).price, 9500.0);
        QCOMPARE(carts.cartItems().at(1).price, 9000.0);
        QCOMPARE(carts.cartItems().at(1).unit, QStringLiteral("kg"));
        QCOMPARE(carts.cartItems().at(1).available, 5.0);
    }

    // A quantity above the stock is cut to it (5 becomes 3), fractions are kept, and zero or less
    // removes the line.
    void setQtyAndRemove()
    {
        TestContext t;
        CartsController &carts = restored(t);
        carts.addProduct(product("p", 3));
        carts.setQty("p", 5);
        QCOMPARE(quantities(carts), QList<double>{3});
        carts.setQty("p", 2.5);
        QCOMPARE(quantities(carts), QList<double>{2.5});
        carts.setQty("p", -1);
        QVERIFY(carts.cartItems().isEmpty());
        carts.addProduct(product("q", 3));
        carts.setQty("q", 0);
        QVERIFY(carts.cartItems().isEmpty());
    }

    // Each change is written at once: the stored value always reads back as
    // the state on show.
    void eachChangeRewritesTheKey()
    {
        TestContext t;
        CartsController &carts = restored(t);
        // Parses the stored text anew on each poll. The result is empty while nothing readable is
        // stored, so callers test it before dereferencing.
        const auto stored = [&] { return cartsFromText(t.secrets->values.value(kStored)); };
        carts.addProduct(product("p", 3));
        QTRY_VERIFY(stored() && *stored() == carts.state());
        carts.setQty("p", 2);
        QTRY_VERIFY(stored() && *stored() == carts.state());
        QCOMPARE(stored()->active().items.at(0).quantity, 2.0);
        carts.remove("p");
        QTRY_VERIFY(stored() && *stored() == carts.state());
        // An emptied cart is written too, so the removed line cannot come back on the next
        // restore.
        QVERIFY(stored()->active().items.isEmpty());
    }

    // A product put in while the saved carts are still being read is kept
    // beside them, and the saved carts are not overwritten in the meantime.
    void changeDuringRestoreSurvives_data()
    {
        QTest::addColumn<QString>("stored");
        // In the expected ids "=" means the id taken beforehand and "*" any id. The last entry is
        // the cart changed during the read, which goes after the saved ones.
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("saved carts") << savedText({cartJson("c3"), cartJson("c7")}, "c3")
                                     << QStringList{"c3", "c7", "*"};
        QTest::newRow("nothing saved") << QString() << QStringList{"*"};
        // "%FIRST%" stands for the id the first new cart takes.
        QTest::newRow("saved id clashes") << savedText({cartJson("%FIRST%")}, "") << QStringList{"=", "*"};
    }
    void changeDuringRestoreSurvives()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, ids);
        TestContext t;
        auto gated = std::make_shared<GatedSecretBackend>();
        t.backend = gated;
        t.restart();
        const QString firstId = QStringLiteral("c%1").arg(CartsController::nextCartNumber());
        stored.replace("%FIRST%", firstId);
        if (!stored.isNull())
            gated->memory.values.insert(kStored, stored);
        // The gate is shut before the controller is first fetched, so its read stays pending
        // through the changes below.
        gated->reads.open = false;

        auto &carts = t->get<CartsController>();
        QVERIFY(carts.restoring());
        carts.addProduct(product("p", 4));
        carts.setQty("p", 2);
        QVERIFY(eventsDrained());
        // A write at this point would replace saved carts that have not been read yet.
        QCOMPARE(gated->memory.values.value(kStored), stored);

        gated->reads.release();
        QTRY_VERIFY(!carts.restoring());
        QStringList got = ::ids(carts.state());
        QCOMPARE(got.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            if (ids[i] == "=")
                QCOMPARE(got[i], firstId);
            else if (ids[i] != "*")
                QCOMPARE(got[i], ids[i]);
        }
        // A set drops duplicates, so equal sizes prove the ids distinct. In the clash row the
        // saved cart keeps its id and the new one must take another.
        QCOMPARE(QSet<QString>(got.begin(), got.end()).size(), got.size());
        // The cart that was changed stays active and holds the product.
        QCOMPARE(carts.activeCart().id, got.last());
        QCOMPARE(quantities(carts), QList<double>{2});
        QTRY_COMPARE(cartsFromText(gated->memory.values.value(kStored)), std::optional(carts.state()));
    }

    // Writes land in order: with the store slow, quick changes end with the
    // newest state stored, and carts rebuilt for another account read it.
    void newestStateWinsAndReturnsAfterRebuild()
    {
        TestContext t;
        auto gated = std::make_shared<GatedSecretBackend>();
        t.backend = gated;
        t.restart();
        // A pointer, because it is aimed at a second controller after the rebuild.
        auto *carts = &restored(t);
        const QString oldId = carts->activeCart().id;
        gated->writes.open = false;
        carts->addProduct(product("p", 9));
        carts->addProduct(product("p", 9));
        carts->addProduct(product("q", 9));
        carts->setQty("p", 7);
        // Copied by value, since the controller it comes from is gone after the rebuild.
        const CartsState newest = carts->state();

        t->invalidatePerAccount();
        QVERIFY(!t->has<CartsController>());
        carts = &t->get<CartsController>();
        // Until its read ends, the new controller shows a fresh cart under a new id.
        QVERIFY(carts->activeCart().id != oldId);
        QVERIFY(eventsDrained());
        QVERIFY(carts->restoring()); // waits for the writes asked before it
        gated->writes.release();
        QTRY_VERIFY(!carts->restoring());
        QCOMPARE(carts->state(), newest);
        QCOMPARE(cartsFromText(gated->memory.values.value(kStored)), std::optional(newest));
        // Four changes were made behind the shut gate, yet at most two writes may start, so
        // waiting changes are merged and not written one by one.
        QVERIFY(gated->writesStarted <= 2);
    }
};

QTEST_MAIN(CartsTest)
#include "test_carts.moc"
