/*
 * Checks how the properties of a GStreamer device become two flags, default and monitor, and which
 * index is chosen from a list of such flags. The first test parses property text into a structure;
 * the second builds the flags by hand and needs no structure. The choice is tried for calls and
 * for recordings, which part ways where a monitor would win.
 */
#include "media/device_choice.h"

#include <QtTest>

using Facts = QList<DeviceFacts>;
// Test table columns store their values by meta type, so the list has to be declared as one.
Q_DECLARE_METATYPE(Facts)

// Which microphone a call and a voice message take of those GStreamer lists.
class DeviceChoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // GStreamer has to be initialised before its other functions are used; Qt Test runs this ahead
    // of the tests.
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
        // A property of another type counts as not given: neither the number 3 nor the string
        // "yes" sets a flag.
        QTest::newRow("wrong types") << "p, device.class=(int)3, is-default=(string)yes" << false << false;
    }
    void facts()
    {
        QFETCH(QString, properties);
        GstStructure *s = gst_structure_from_string(properties.toLatin1().constData(), nullptr);
        QVERIFY(s);
        const DeviceFacts f = DeviceFacts::of(s);
        // The parsed structure belongs to the test; the flags are compared after it is freed.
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
        // A voice message records a microphone or nothing: never the
        // computer's own sound, even where the system made that the default
        // (as PulseAudio does on a computer without a microphone).
        QTest::addColumn<Facts>("devices");
        // The index expected for a call, then the one for a voice message; -1 means no device.
        QTest::addColumn<qsizetype>("chosen");
        QTest::addColumn<qsizetype>("recorded");
        QTest::newRow("none") << Facts{} << qsizetype(-1) << qsizetype(-1);
        QTest::newRow("monitor listed first") << Facts{monitor, mic} << qsizetype(1) << qsizetype(1);
        QTest::newRow("the default after others")
            << Facts{monitor, mic, defaultMic} << qsizetype(2) << qsizetype(2);
        // A call follows the default to index 1 though it is a monitor, while a recording passes
        // over it to the microphone at 0.
        QTest::newRow("the user's default monitor") << Facts{mic, defaultMonitor} << qsizetype(1) << qsizetype(0);
        QTest::newRow("only monitors") << Facts{monitor, monitor} << qsizetype(0) << qsizetype(-1);
        QTest::newRow("only a default monitor") << Facts{defaultMonitor} << qsizetype(0) << qsizetype(-1);
        QTest::newRow("plain microphones") << Facts{mic, mic} << qsizetype(0) << qsizetype(0);
    }
    void choose()
    {
        QFETCH(Facts, devices);
        QTEST(chooseDevice(devices), "chosen");
        // Same expectation as the line above, which pins Call as the use when none is given.
        QTEST(chooseDevice(devices, DeviceUse::Call), "chosen");
        QTEST(chooseDevice(devices, DeviceUse::Recording), "recorded");
    }
};

QTEST_MAIN(DeviceChoiceTest)
#include "test_device_choice.moc"
