#include "backoffice/ordered_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <limits>

namespace test_request_bodies {
// The writer of request bodies keeps the order it is given.
class RequestBodiesTest : public QObject
{
    Q_OBJECT
private slots:
    void writer_data()
    {
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        const auto row = [](const char *name, const OrderedJson &v, const QByteArray &expected) {
            QTest::newRow(name) << v.toJson() << expected;
        };
        OrderedJson o = OrderedJson::object();
        o.add("z", 1).add("a", 2).add("m", 3);
        row("members in the order added", o, R"({"z":1,"a":2,"m":3})");
        o.add("a", "b");
        row("a key added again keeps its place", o, R"({"z":1,"a":"b","m":3})");
        o.add("z", OrderedJson());
        row("an undefined value leaves its key out", o, R"({"a":"b","m":3})");
        OrderedJson nested = OrderedJson::object();
        OrderedJson list = OrderedJson::array();
        list.append(OrderedJson::object().add("y", nullptr).add("x", true))
            .append(OrderedJson())
            .append(false);
        nested.add("list", list).add("empty", OrderedJson::object()).add("none", OrderedJson::array());
        row("nested objects and lists", nested,
            R"({"list":[{"y":null,"x":true},false],"empty":{},"none":[]})");
        row("a whole double keeps a fraction", 5000.0, "5000.0");
        row("a double as its shortest digits", 0.1 + 0.2, "0.30000000000000004");
        row("a negative fraction", -2.5, "-2.5");
        row("a large double", 1e20, "1e+20");
        row("what JSON cannot hold", std::numeric_limits<double>::infinity(), "null");
        row("an integer", qint64(9007199254740993), "9007199254740993");
        row("quote, backslash, slash", QStringLiteral("a\"b\\c/d"), "\"a\\\"b\\\\c/d\"");
        row("short escapes", QStringLiteral("\b\f\n\r\t"), "\"\\b\\f\\n\\r\\t\"");
        row("other control characters", QString(QChar(1)) + QChar(0x1f) + QChar(0x7f),
            "\"\\u0001\\u001f\x7f\"");
        row("UTF-8 as it is", QStringLiteral("Oʻzbek ёқ 😀"), "\"Oʻzbek ёқ 😀\"");
        row("a list of texts", OrderedJson::texts({"a", "b"}), R"(["a","b"])");
        row("text kept as written", *OrderedJson::raw(R"( {"b":1, "a":[2]} )"), R"({"b":1, "a":[2]})");
        row("undefined writes nothing", OrderedJson(), "");
    }
    void writer()
    {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
    }

    // Every character of a text reads back through the JSON parser.
    void textsReadBack()
    {
        QString all;
        for (char16_t c = 0; c < 0x250; ++c)
            all += QChar(c);
        all += QStringLiteral("😀\u2028");
        OrderedJson o = OrderedJson::object();
        o.add(all, all);
        const QJsonObject back = QJsonDocument::fromJson(o.toJson()).object();
        QCOMPARE(back.value(all).toString(), all);
        QCOMPARE(o.toJsonValue(), QJsonValue(QJsonObject{{all, all}}));
    }

    void rawRefusesWhatIsNotOneValue()
    {
        for (const QByteArray &text :
             {QByteArray(), QByteArray("{"), QByteArray("1 2"), QByteArray("{}{}"), QByteArray("<html>")})
            QVERIFY2(!OrderedJson::raw(text), text.constData());
        QCOMPARE(OrderedJson::raw("5")->toJson(), QByteArray("5"));
    }

    // Equal bodies give equal content; another order or value, another.
    void keyContent()
    {
        const auto body = [](const char *first, const char *second, double amount) {
            OrderedJson o = OrderedJson::object();
            o.add(first, amount).add(second, amount);
            return o.keyContent();
        };
        QCOMPARE(body("a", "b", 1), body("a", "b", 1));
        QVERIFY(body("a", "b", 1) != body("b", "a", 1));
        QVERIFY(body("a", "b", 1) != body("a", "b", 2));
    }
};

} // namespace test_request_bodies

using test_request_bodies::RequestBodiesTest;
QTEST_MAIN(RequestBodiesTest)
#include "test_request_bodies.moc"
