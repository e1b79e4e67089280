#include "../backoffice/endpoint_rows.h"
#include "core/secure_store.h"
#include "device/device_repository.h"

using namespace rows;

namespace {

const QString kDeviceId = QStringLiteral("dev-1");

QJsonValue runChat(TestContext &t, const QString &op)
{
    // A known identity, so the rows can name it.
    await(t->secureStore().writeString(QStringLiteral("deviceId"), kDeviceId));
    DeviceRepository &chat = t->get<DeviceRepository>();
    if (op == QLatin1String("heartbeat")) {
        await(chat.heartbeat());
        return QJsonValue(QJsonValue::Null);
    }
    if (op == QLatin1String("loadDevices"))
        return await(chat.loadDevices());
    if (op == QLatin1String("removeDevice"))
        return await(chat.removeDevice(QStringLiteral("d 1/x")));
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
        const QString list =
            R"([{"id":"a","name":"PC","platform":"windows","current":true,"lastSeenAt":null}])";
        QTest::newRow("devices: 200") << "loadDevices"
                                      << R"(200 {"data":)" + list + "}" << list;
        QTest::newRow("devices: any status") << "loadDevices"
                                             << R"(403 {"data":)" + list + "}" << list;
        QTest::newRow("devices: no data") << "loadDevices"
                                          << R"(200 {"error":"E"})"
                                          << "[]";
        QTest::newRow("devices: data not a list") << "loadDevices"
                                                  << R"(200 {"data":{"id":"a"}})"
                                                  << "[]";
        QTest::newRow("devices: body a list") << "loadDevices"
                                              << "200 " + list << "[]";
        QTest::newRow("devices: text") << "loadDevices"
                                       << "200 <html>oops</html>"
                                       << "[]";
        QTest::newRow("devices: 500") << "loadDevices"
                                      << R"(500 {"data":)" + list + "}"
                                      << "[]";
        QTest::newRow("devices: transport fault") << "loadDevices"
                                                  << "drop"
                                                  << "[]";
        QTest::newRow("remove: 200") << "removeDevice"
                                     << "200 {}"
                                     << "true";
        QTest::newRow("remove: 200 without body") << "removeDevice"
                                                  << "200"
                                                  << "true";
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
