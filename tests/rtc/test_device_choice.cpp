#include "media/device_choice.h"

#include <QtTest>

using Facts = QList<DeviceFacts>;
Q_DECLARE_METATYPE(Facts)

// Which microphone a call takes of those GStreamer lists.
class DeviceChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    // What a device's properties say, as PulseAudio writes them.
    void facts_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<bool>("monitor");
        QTest::newRow("a microphone") << "p, device.class=(string)sound, is-default=(boolean)false" << false
                                      << false;
        QTest::newRow("the default one") << "p, device.class=(string)sound, is-default=(boolean)true" << true
                                         << false;
        QTest::newRow("an output's monitor") << "p, device.class=(string)monitor" << false << true;
        QTest::newRow("nothing said") << "p" << false << false;
        QTest::newRow("wrong types") << "p, device.class=(int)3, is-default=(string)yes" << false << false;
    }
    void facts()
    {
        QFETCH(QString, properties);
        GstStructure *s = gst_structure_from_string(properties.toLatin1().constData(), nullptr);
        QVERIFY(s);
        const DeviceFacts f = DeviceFacts::of(s);
        gst_structure_free(s);
        QTEST(f.isDefault, "isDefault");
        QTEST(f.monitor, "monitor");
        QCOMPARE(DeviceFacts::of(static_cast<const GstStructure *>(nullptr)).isDefault, false);
    }

    void choose_data()
    {
        const DeviceFacts mic;
        const DeviceFacts monitor{false, true};
        const DeviceFacts defaultMic{true, false};
        const DeviceFacts defaultMonitor{true, true};
        QTest::addColumn<Facts>("devices");
        QTest::addColumn<qsizetype>("chosen");
        QTest::newRow("none") << Facts{} << qsizetype(-1);
        QTest::newRow("monitor listed first") << Facts{monitor, mic} << qsizetype(1);
        QTest::newRow("the default after others") << Facts{monitor, mic, defaultMic} << qsizetype(2);
        QTest::newRow("the user's default monitor") << Facts{mic, defaultMonitor} << qsizetype(1);
        QTest::newRow("only monitors") << Facts{monitor, monitor} << qsizetype(0);
        QTest::newRow("plain microphones") << Facts{mic, mic} << qsizetype(0);
    }
    void choose()
    {
        QFETCH(Facts, devices);
        QTEST(chooseDevice(devices), "chosen");
    }
};

QTEST_MAIN(DeviceChoiceTest)
#include "test_device_choice.moc"
