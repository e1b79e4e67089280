/*
 * Drives DeviceRepository against a scripted server and checks both the requests it sends and what
 * it makes of the replies. runChat is the bridge: it stores a device id, runs the operation a
 * table row names, and turns the result into JSON. The request table pairs an operation with its
 * method, path, query and body, and the outcome table pairs a scripted reply with the expected
 * JSON. A third test passes the same three operations to the malformed reply check. A new
 * operation needs a branch in runChat as well as its rows.
 */
#include "../backoffice/endpoint_rows.h"
#include "core/secure_store.h"
#include "device/device_repository.h"

using namespace rows;

namespace {

const QString kDeviceId = QStringLiteral("dev-1");

// Results are flattened to JSON so that one text column can hold any expected answer: a list for
// devices, a flag for removal, null for no result. For example, a successful removal becomes true
// and matches the cell "true".
QJsonValue runChat(TestContext &t, const QString &op)
{
    // A known identity, so the rows can name it.
    await(t->secureStore().writeString(QStringLiteral("deviceId"), kDeviceId));
    DeviceRepository &chat = t->get<DeviceRepository>();
    if (op == QLatin1String("heartbeat")) {
        // The heartbeat yields no value, so coming back from the await without an exception is the
        // whole result, and null stands for it.
        await(chat.heartbeat());
        return QJsonValue(QJsonValue::Null);
    }
    if (op == QLatin1String("loadDevices")) {
        const records::ListRead<SignedInDevice> read = await(chat.loadDevices());
        // An empty optional is a failed read and must stay apart from an empty array, which is a
        // good answer with no devices in it.
        if (!read)
            return QJsonValue(QJsonValue::Null);
        QJsonArray out;
        for (const SignedInDevice &d : *read)
            out.append(QJsonObject{
                {"id", d.id},
                {"name", d.name ? QJsonValue(*d.name) : QJsonValue(QJsonValue::Null)},
                {"platform", d.platform},
                {"current", d.current},
                {"lastSeenAt", d.lastSeenAt ? QJsonValue(*d.lastSeenAt) : QJsonValue(QJsonValue::Null)}});
        return out;
    }
    // The id holds a space and a slash on purpose: unescaped, the slash would split the path into
    // another segment. The request row expects d%201%2Fx.
    if (op == QLatin1String("removeDevice"))
        return await(chat.removeDevice(QStringLiteral("d 1/x")));
    // Undefined differs from the null that a heartbeat or a failed read gives, so an operation
    // name without a branch is not mistaken for either.
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace

class DeviceRepositoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requests_data()
    {
        addRequestColumns();
        QTest::newRow("heartbeat")
            << "heartbeat"
            << "POST"
            << "/api/chat/heartbeat"
            << ""
            << R"({"deviceId":"dev-1","name":"Windows kompyuter","platform":"windows"})";
        // The stored id travels in the query here, while the heartbeat sends it in its JSON body.
        QTest::newRow("loadDevices") << "loadDevices"
                                     << "GET"
                                     << "/api/devices"
                                     << "deviceId=dev-1"
                                     << "";
        QTest::newRow("removeDevice") << "removeDevice"
                                      << "DELETE"
                                      << "/api/devices/d%201%2Fx"
                                      << ""
                                      << "";
    }
    void requests() { checkRequest(runChat); }

    void outcomes_data()
    {
        addOutcomeColumns();
        // The same text serves as the reply's data and as the expected answer, so these rows check
        // that the fields come through unchanged.
        const QString list =
            R"([{"id":"a","name":"PC","platform":"windows","current":true,"lastSeenAt":null}])";
        QTest::newRow("devices: 200") << "loadDevices"
                                      << R"(200 {"data":)" + list + "}" << list;
        // A 403 that carries a list still counts as a read, whereas the 500 row below carries the
        // same list and gives null.
        QTest::newRow("devices: any status") << "loadDevices"
                                             << R"(403 {"data":)" + list + "}" << list;
        // A failed read (null) is told from an empty answer ([]).
        QTest::newRow("devices: none") << "loadDevices"
                                       << R"(200 {"data":[]})"
                                       << "[]";
        QTest::newRow("devices: no data") << "loadDevices"
                                          << R"(200 {"error":"E"})"
                                          << "null";
        QTest::newRow("devices: data not a list") << "loadDevices"
                                                  << R"(200 {"data":{"id":"a"}})"
                                                  << "null";
        // The list must sit under "data"; a bare array at the top level is a failed read.
        QTest::newRow("devices: body a list") << "loadDevices"
                                              << "200 " + list << "null";
        QTest::newRow("devices: text") << "loadDevices"
                                       << "200 <html>oops</html>"
                                       << "null";
        QTest::newRow("devices: 500") << "loadDevices"
                                      << R"(500 {"data":)" + list + "}"
                                      << "null";
        // One unusable element fails the whole read: the good device "a" is not returned alone.
        QTest::newRow("devices: one without an id") << "loadDevices"
                                                    << R"(200 {"data":[{"id":"a"},{"name":"PC"}]})"
                                                    << "null";
        QTest::newRow("devices: an element not an object") << "loadDevices"
                                                           << R"(200 {"data":[{"id":"a"},"b"]})"
                                                           << "null";
        // The numeric id 7 becomes the text "7", but the numeric name 5 is dropped to null. The
        // absent lastSeenAt is null too.
        QTest::newRow("devices: a name of another kind is none")
            << "loadDevices"
            << R"(200 {"data":[{"id":7,"name":5,"platform":"ios","current":true}]})"
            << R"([{"id":"7","name":null,"platform":"ios","current":true,"lastSeenAt":null}])";
        QTest::newRow("devices: transport fault") << "loadDevices"
                                                  << "drop"
                                                  << "null";
        QTest::newRow("remove: 200") << "removeDevice"
                                     << "200 {}"
                                     << "true";
        QTest::newRow("remove: 200 without body") << "removeDevice"
                                                  << "200"
                                                  << "true";
        // Success is not the whole 2xx range: 201 gives false, while 200 gives true even without a
        // body.
        QTest::newRow("remove: 201") << "removeDevice"
                                     << "201 {}"
                                     << "false";
        QTest::newRow("remove: 404") << "removeDevice"
                                     << R"(404 {"error":"E"})"
                                     << "false";
        QTest::newRow("remove: 500") << "removeDevice"
                                     << "500 {}"
                                     << "false";
        QTest::newRow("remove: transport fault") << "removeDevice"
                                                 << "drop"
                                                 << "false";
        // The heartbeat's reply is not read; a failure must not escape.
        QTest::newRow("heartbeat: 500") << "heartbeat"
                                        << "500 {}"
                                        << "null";
        QTest::newRow("heartbeat: transport fault") << "heartbeat"
                                                    << "drop"
                                                    << "null";
    }
    void outcomes() { checkOutcome(runChat); }

    void malformedReplies() { checkMalformed(runChat, {"heartbeat", "loadDevices", "removeDevice"}); }
};

QTEST_MAIN(DeviceRepositoryTest)
#include "test_device_repository.moc"
