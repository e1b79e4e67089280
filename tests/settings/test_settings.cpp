/*
 * Checks how SettingsController stores, loads and publishes the app's settings. A setter writes
 * text under prefixed keys to the secret store and then publishes a new AppSettings value; a new
 * controller reads the keys back without blocking, so the tests either wait for the loaded value
 * or let events run. Plain cases use the in-memory store of TestContext and restart it to force a
 * fresh load. Cases about timing and failure build an AppContext over a store that answers late
 * and can refuse one key. The last case checks that QML bindings follow the same value.
 */
#include "core/app_context.h"
#include "core/secure_store.h"
#include "core/settings.h"
#include "test_context.h"

#include <QCoroTimer>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

using Setter = std::function<QCoro::Task<>(SettingsController &)>;

// One setter call with the outcome expected of it, in the store and in the published value.
struct RoundTrip
{
    // Also serves as the name of the test row, so it has to be unique within the table.
    const char *name;
    Setter set;
    QHash<QString, QString> stored; // the whole store afterwards
    QVariantMap fields;             // as published and as loaded after a restart
};

// The list is built once and lives until the program ends, so a test can hold a reference to a
// case while its setter is suspended.
const QList<RoundTrip> &roundTrips()
{
    // The expected texts fix the storage format. Flags are "1" or "0", and numbers keep a decimal,
    // so 40 becomes "40.0". Setting the theme also writes flag_darkMode, which is "1" for dark and
    // "0" for logo. Sizes are stored as given, even 0 and -5, but scales are limited to 0.5 to
    // 3.0: 5 becomes 3.0 and 0.1 becomes 0.5. A call to setLabelScales writes the three scales
    // together, filling in the current value for one that was not passed.
    static const QList<RoundTrip> cases{
        {"autoPrint",
         [](auto &s) { return s.setAutoPrint(true); },
         {{"flag_autoPrint", "1"}},
         {{"autoPrint", true}}},
        {"gridDefault",
         [](auto &s) { return s.setGridDefault(true); },
         {{"flag_gridDefault", "1"}},
         {{"gridDefault", true}}},
        {"theme dark",
         [](auto &s) { return s.setTheme("dark"); },
         {{"str_theme", "dark"}, {"flag_darkMode", "1"}},
         {{"theme", "dark"}, {"darkMode", true}}},
        {"theme logo",
         [](auto &s) { return s.setTheme("logo"); },
         {{"str_theme", "logo"}, {"flag_darkMode", "0"}},
         {{"theme", "logo"}, {"darkMode", false}}},
        {"logoPath",
         [](auto &s) { return s.setLogoPath("C:/Users/kassa/logo.png"); },
         {{"str_logoPath", "C:/Users/kassa/logo.png"}},
         {{"logoPath", "C:/Users/kassa/logo.png"}}},
        {"defaultWarehouse",
         [](auto &s) { return s.setDefaultWarehouse("w-1", "Asosiy ombor"); },
         {{"str_defaultWarehouseId", "w-1"}, {"str_defaultWarehouseName", "Asosiy ombor"}},
         {{"defaultWarehouseId", "w-1"}, {"defaultWarehouseName", "Asosiy ombor"}}},
        {"callRingtone",
         [](auto &s) { return s.setCallRingtone("chime"); },
         {{"str_callRingtone", "chime"}},
         {{"callRingtone", "chime"}}},
        {"callRingtone empty",
         [](auto &s) { return s.setCallRingtone(""); },
         {{"str_callRingtone", ""}},
         {{"callRingtone", ""}}},
        {"receiptFormat",
         [](auto &s) { return s.setReceiptFormat("a4"); },
         {{"str_receiptFormat", "a4"}},
         {{"receiptFormat", "a4"}}},
        {"printer",
         [](auto &s) { return s.setPrinter("usb://XP-80", "Xprinter"); },
         {{"str_printerUrl", "usb://XP-80"}, {"str_printerName", "Xprinter"}},
         {{"printerUrl", "usb://XP-80"}, {"printerName", "Xprinter"}}},
        {"clearPrinter",
         [](auto &s) -> QCoro::Task<> {
             // Sets a printer first, so that clearing has something to remove. The lambda captures
             // nothing, so after a suspension the coroutine depends on `s` alone, which the test
             // keeps alive until the task is done.
             co_await s.setPrinter("usb://XP-80", "Xprinter");
             // Clearing writes empty texts and does not remove the keys, so both are still in the
             // expected store. Receipt format and print target keep their values.
             co_await s.clearPrinter();
         },
         {{"str_printerUrl", ""}, {"str_printerName", ""}},
         {{"printerUrl", ""}, {"printerName", ""}, {"receiptFormat", "80"}, {"printTarget", "local"}}},
        {"printTarget",
         [](auto &s) { return s.setPrintTarget("server"); },
         {{"str_printTarget", "server"}},
         {{"printTarget", "server"}}},
        {"printServer",
         [](auto &s) { return s.setPrintServer(true); },
         {{"flag_printServer", "1"}},
         {{"printServer", true}}},
        {"labelPrinter",
         [](auto &s) { return s.setLabelPrinter("usb://TSC", "TSC TE200"); },
         {{"str_labelPrinterUrl", "usb://TSC"}, {"str_labelPrinterName", "TSC TE200"}},
         {{"labelPrinterUrl", "usb://TSC"}, {"labelPrinterName", "TSC TE200"}}},
        {"clearLabelPrinter",
         [](auto &s) -> QCoro::Task<> {
             co_await s.setLabelPrinter("usb://TSC", "TSC TE200");
             // As with the receipt printer, the keys stay and hold empty texts.
             co_await s.clearLabelPrinter();
         },
         {{"str_labelPrinterUrl", ""}, {"str_labelPrinterName", ""}},
         {{"labelPrinterUrl", ""}, {"labelPrinterName", ""}}},
        {"labelSize",
         [](auto &s) { return s.setLabelSize(62.5, 40); },
         {{"str_labelWidthMm", "62.5"}, {"str_labelHeightMm", "40.0"}},
         {{"labelWidthMm", 62.5}, {"labelHeightMm", 40.0}}},
        {"labelSize unchecked",
         [](auto &s) { return s.setLabelSize(0, -5); },
         {{"str_labelWidthMm", "0.0"}, {"str_labelHeightMm", "-5.0"}},
         {{"labelWidthMm", 0.0}, {"labelHeightMm", -5.0}}},
        {"labelOffset",
         [](auto &s) { return s.setLabelOffset(1.5, -0.1); },
         {{"str_labelOffsetXmm", "1.5"}, {"str_labelOffsetYmm", "-0.1"}},
         {{"labelOffsetXmm", 1.5}, {"labelOffsetYmm", -0.1}}},
        {"labelShowPrice",
         [](auto &s) { return s.setLabelShowPrice(true); },
         {{"flag_labelShowPrice", "1"}},
         {{"labelShowPrice", true}}},
        {"labelScales all",
         [](auto &s) { return s.setLabelScales(0.75, 2, 1.25); },
         {{"str_labelNameScale", "0.75"}, {"str_labelPriceScale", "2.0"}, {"str_labelBarcodeScale", "1.25"}},
         {{"labelNameScale", 0.75}, {"labelPriceScale", 2.0}, {"labelBarcodeScale", 1.25}}},
        {"labelScales name above range",
         [](auto &s) { return s.setLabelScales(5, std::nullopt, std::nullopt); },
         {{"str_labelNameScale", "3.0"}, {"str_labelPriceScale", "1.0"}, {"str_labelBarcodeScale", "1.0"}},
         {{"labelNameScale", 3.0}, {"labelPriceScale", 1.0}, {"labelBarcodeScale", 1.0}}},
        {"labelScales price below range",
         [](auto &s) { return s.setLabelScales(std::nullopt, 0.1, std::nullopt); },
         {{"str_labelNameScale", "1.0"}, {"str_labelPriceScale", "0.5"}, {"str_labelBarcodeScale", "1.0"}},
         {{"labelPriceScale", 0.5}}},
    };
    return cases;
}

// Reads a field by its property name through the meta-object, so the tables can name fields as
// text. An unknown name gives an invalid QVariant.
QVariant field(const AppSettings &s, const QString &name)
{
    const QMetaObject &mo = AppSettings::staticMetaObject;
    const int index = mo.indexOfProperty(name.toLatin1());
    return index < 0 ? QVariant() : mo.property(index).readOnGadget(&s);
}

// Compares just the named fields and leaves the others alone. A failure returns from this helper
// and not from the test that called it, though the test is still marked as failed.
void compareFields(const AppSettings &s, const QVariantMap &expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const QVariant got = field(s, it.key());
        // A name that is no property of AppSettings fails here with that name, so a typing error
        // in a table is not taken for a wrong value.
        QVERIFY2(got.isValid(), qPrintable(it.key()));
        QVERIFY2(
            got == it.value(),
            qPrintable(QStringLiteral("%1: %2 != %3").arg(it.key(), got.toString(), it.value().toString())));
    }
}

// A store whose operations take a moment, and whose writes of one key fail.
class SlowSecretBackend final : public SecretBackend
{
public:
    // The key is taken by value because the coroutine suspends before using it; a reference could
    // outlive the caller's string.
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // The pause makes the coroutine really suspend, so a load is spread over many turns of the
        // event loop and other calls can get in between its reads.
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        co_return co_await inner.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        // The check comes before the inner write, so a refused key keeps its former value. Keys
        // written earlier in the same setter are already stored by then.
        if (key == failingKey)
            throw SecureStoreError("write failed");
        co_await inner.write(key, value);
    }
    QCoro::Task<> remove(QString key) override { return inner.remove(key); }

    // Public so that tests can fill and inspect the values directly, without the pause or the
    // failure.
    MemorySecretBackend inner;
    QString failingKey;
};

// The caller keeps its own share of the store and can look into it even after the context is gone.
// Just the path of `dir` is copied, so the directory object has to outlive the context.
AppContext::Options optionsWith(std::shared_ptr<SecretBackend> secrets, const QTemporaryDir &dir)
{
    AppContext::Options o;
    o.secrets = std::move(secrets);
    o.dataDir = dir.path();
    return o;
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The data column carries an index and the case itself stays in the static list, which avoids
    // making a struct with a std::function known to the meta-type system.
    void eachSettingSurvivesARestart_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < roundTrips().size(); ++i)
            QTest::newRow(roundTrips()[i].name) << i;
    }
    // Takes a case through the whole cycle: set, compare the published value, compare the store,
    // restart, and compare what was loaded.
    void eachSettingSurvivesARestart()
    {
        QFETCH(int, index);
        const RoundTrip &c = roundTrips()[index];
        TestContext t;
        auto &settings = t->get<SettingsController>();
        QSignalSpy changed(&settings, &SettingsController::changed);
        await(c.set(settings));
        // At least one, not exactly one, because the cases that set and then clear change the
        // value twice.
        QVERIFY(changed.count() >= 1);
        compareFields(settings.value(), c.fields);
        // Compares the whole store, so a setter that writes a key it should leave alone fails as
        // well.
        QCOMPARE(t.secrets->values, c.stored);

        t.restart();
        // The controller is fetched again after the restart, so the fields compared below come
        // from the store and not from the object that was set.
        auto &loaded = t->get<SettingsController>();
        QCoreApplication::processEvents(); // the memory store answers at once
        compareFields(loaded.value(), c.fields);
    }

    void emptyStoreGivesDefaults()
    {
        TestContext t;
        const AppSettings s = t->get<SettingsController>().value();
        // Equality with AppSettings{} alone would still hold if a default were changed by mistake,
        // since both sides would change. The lines below therefore pin the actual values.
        QCOMPARE(s, AppSettings{});
        QCOMPARE(s.theme, QStringLiteral("light"));
        QCOMPARE(s.receiptFormat, QStringLiteral("80"));
        QCOMPARE(s.printTarget, QStringLiteral("local"));
        QCOMPARE(s.callRingtone, QStringLiteral("default"));
        QCOMPARE(s.labelWidthMm, 58.0);
        QCOMPARE(s.labelHeightMm, 40.0);
        QCOMPARE(s.labelOffsetXmm, 0.0);
        QCOMPARE(s.labelOffsetYmm, 0.0);
        QCOMPARE(s.labelNameScale, 1.0);
        QCOMPARE(s.labelPriceScale, 1.0);
        QCOMPARE(s.labelBarcodeScale, 1.0);
        QVERIFY(!s.autoPrint && !s.gridDefault && !s.darkMode && !s.printServer && !s.labelShowPrice);
        QVERIFY(s.logoPath.isEmpty() && s.defaultWarehouseId.isEmpty() && s.printerUrl.isEmpty());
    }

    // Rows put raw texts into the store, including ones the setters would not write, and name the
    // one field to look at afterwards.
    void storedValuesLoad_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // A store with just the dark mode flag still gives a dark theme. An empty theme text
        // counts as absent, but a filled one beats the flag.
        QTest::newRow("dark mode without theme")
            << QVariantMap{{"flag_darkMode", "1"}} << "theme" << QVariant("dark");
        QTest::newRow("dark mode, empty theme")
            << QVariantMap{{"flag_darkMode", "1"}, {"str_theme", ""}} << "theme" << QVariant("dark");
        QTest::newRow("theme wins over dark mode")
            << QVariantMap{{"flag_darkMode", "1"}, {"str_theme", "system"}} << "theme" << QVariant("system");
        // With neither a theme nor the flag, the theme falls back to light. Receipt format and
        // print target treat an empty text the same way.
        QTest::newRow("empty theme") << QVariantMap{{"str_theme", ""}} << "theme" << QVariant("light");
        QTest::newRow("empty receipt format") << QVariantMap{{"str_receiptFormat", ""}} << "receiptFormat"
                                              << QVariant("80");
        QTest::newRow("empty print target") << QVariantMap{{"str_printTarget", ""}} << "printTarget"
                                            << QVariant("local");
        // The ringtone is the exception among the texts: empty is a value in its own right and is
        // not replaced by "default".
        QTest::newRow("empty ringtone stays empty") << QVariantMap{{"str_callRingtone", ""}} << "callRingtone"
                                                    << QVariant("");
        // A text that does not parse gives the field's default, here 58, not 0.
        QTest::newRow("width not a number") << QVariantMap{{"str_labelWidthMm", "abc"}} << "labelWidthMm"
                                            << QVariant(58.0);
        QTest::newRow("width without fraction") << QVariantMap{{"str_labelWidthMm", "62"}} << "labelWidthMm"
                                                << QVariant(62.0);
        // Surrounding blanks are ignored and exponents are understood: -1.5e1 is -15. The negative
        // height is kept, as loading checks no range.
        QTest::newRow("height with sign, exponent, blanks")
            << QVariantMap{{"str_labelHeightMm", " -1.5e1 "}} << "labelHeightMm" << QVariant(-15.0);
        // The decimal sign is a point whatever the locale, so "1,5" does not parse and the offset
        // stays at 0.
        QTest::newRow("offset with a comma") << QVariantMap{{"str_labelOffsetXmm", "1,5"}} << "labelOffsetXmm"
                                             << QVariant(0.0);
        QTest::newRow("offset without leading digit") << QVariantMap{{"str_labelOffsetYmm", ".5"}}
                                                      << "labelOffsetYmm" << QVariant(0.5);
        // The limit of 3.0 belongs to the setter; loading takes 4 as it stands.
        QTest::newRow("scale not clamped on load")
            << QVariantMap{{"str_labelNameScale", "4"}} << "labelNameScale" << QVariant(4.0);
        QTest::newRow("scale nan") << QVariantMap{{"str_labelPriceScale", "nan"}} << "labelPriceScale"
                                   << QVariant(1.0);
        // 1e999 is beyond the range of a double. Like "nan", it is refused in favour of the
        // default, so no infinite scale gets in.
        QTest::newRow("scale too large") << QVariantMap{{"str_labelPriceScale", "1e999"}} << "labelPriceScale"
                                         << QVariant(1.0);
        QTest::newRow("scale empty") << QVariantMap{{"str_labelBarcodeScale", ""}} << "labelBarcodeScale"
                                     << QVariant(1.0);
        // Just the exact text "1" sets a flag; "true" reads as false.
        QTest::newRow("flag not 1") << QVariantMap{{"flag_autoPrint", "true"}} << "autoPrint"
                                    << QVariant(false);
        QTest::newRow("flag 1") << QVariantMap{{"flag_labelShowPrice", "1"}} << "labelShowPrice"
                                << QVariant(true);
    }
    void storedValuesLoad()
    {
        QFETCH(QVariantMap, stored);
        // This local hides the helper of the same name, which is why the comparison below calls
        // ::field.
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        TestContext t;
        // The texts go straight into the backend, past the setters with their formatting and
        // limits. The restart then makes a controller that loads them.
        for (auto it = stored.begin(); it != stored.end(); ++it)
            t.secrets->values.insert(it.key(), it.value().toString());
        t.restart();
        auto &settings = t->get<SettingsController>();
        // The load ends some time after the controller is made, so the value is polled.
        QTRY_COMPARE(::field(settings.value(), field), expected);
    }

    // Loading keeps a barcode scale of 4, but the next setLabelScales call limits it to 3.0
    // although it passes a price alone. The corrected scale is both published and stored.
    void storedScaleIsClampedByTheNextChange()
    {
        TestContext t;
        t.secrets->values.insert("str_labelBarcodeScale", "4");
        t.restart();
        auto &settings = t->get<SettingsController>();
        QTRY_COMPARE(settings.value().labelBarcodeScale, 4.0);
        await(settings.setLabelScales(std::nullopt, 2.5, std::nullopt));
        QCOMPARE(settings.value().labelBarcodeScale, 3.0);
        QCOMPARE(t.secrets->values.value("str_labelBarcodeScale"), QStringLiteral("3.0"));
        QCOMPARE(t.secrets->values.value("str_labelPriceScale"), QStringLiteral("2.5"));
    }

    void failingLoadKeepsDefaults()
    {
        TestContext t;
        // A receipt format other than the default, so that a load that got through in spite of the
        // failure would be seen.
        t.secrets->values.insert("str_receiptFormat", "58");
        t.secrets->failing = true;
        t.restart();
        auto &settings = t->get<SettingsController>();
        // The load read first; a read of our own, answered after it, shows it is over.
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(t->secureStore().readString("probe")));
        QCOMPARE(settings.value(), AppSettings{});
        t.secrets->failing = false;
        // A load tried again would read now; ours is answered after it would.
        await(t->secureStore().readString("probe"));
        QCOMPARE(settings.value().receiptFormat, QStringLiteral("80")); // until the next start
    }

    // A setter with two keys writes both before it publishes anything. When the second write
    // fails, the exception reaches the caller and the value in memory stays as it was.
    void failingWritePublishesNothing()
    {
        QTemporaryDir dir;
        auto slow = std::make_shared<SlowSecretBackend>();
        slow->inner.values.insert("str_printerName", "Old");
        AppContext ctx(optionsWith(slow, dir));
        auto &settings = ctx.get<SettingsController>();
        // Waits for the load first, so that its own change signal is not counted by the spy.
        QTRY_COMPARE(settings.value().printerName, QStringLiteral("Old"));

        QSignalSpy changed(&settings, &SettingsController::changed);
        slow->failingKey = "str_printerName";
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(settings.setPrinter("usb://new", "New")));
        QCOMPARE(changed.count(), 0);
        // The new URL is in the store by now but must not show in the published value.
        QCOMPARE(settings.value().printerUrl, QString());
        // The write before the failing one stays stored.
        QCOMPARE(slow->inner.values.value("str_printerUrl"), QStringLiteral("usb://new"));
        QCOMPARE(slow->inner.values.value("str_printerName"), QStringLiteral("Old"));
    }

    // A load must not overwrite a setting that was changed while it was running, even though it
    // read the older value of that key first.
    void changeDuringLoadIsKept()
    {
        QTemporaryDir dir;
        auto slow = std::make_shared<SlowSecretBackend>();
        slow->inner.values.insert("str_receiptFormat", "58");
        AppContext ctx(optionsWith(slow, dir));
        auto &settings = ctx.get<SettingsController>();
        // The load has read autoPrint before this write lands.
        await(settings.setAutoPrint(true));
        // The stored format appearing shows that the load has published its result, so the check
        // of autoPrint below is made after the load could have undone it.
        QTRY_COMPARE(settings.value().receiptFormat, QStringLiteral("58"));
        QVERIFY(settings.value().autoPrint);
    }

    void twoSettersAtOnceBothSurvive()
    {
        QTemporaryDir dir;
        auto slow = std::make_shared<SlowSecretBackend>();
        // Waiting for the last key shows that the whole load is over, so the two setters compete
        // with each other alone.
        slow->inner.values.insert("str_labelBarcodeScale", "2"); // the last key read
        AppContext ctx(optionsWith(slow, dir));
        auto &settings = ctx.get<SettingsController>();
        QTRY_COMPARE(settings.value().labelBarcodeScale, 2.0); // loaded
        // Both tasks start before either is awaited, so their writes interleave. Each setter has
        // to change its own fields in the value current at the time of publishing; publishing a
        // copy taken at the start would wipe out the other's change.
        auto first = settings.setPrinter("usb://a", "A");
        auto second = settings.setReceiptFormat("58");
        // A QCoro task can be moved but not copied, so it is handed over to await.
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(settings.value().printerName, QStringLiteral("A"));
        QCOMPARE(settings.value().receiptFormat, QStringLiteral("58"));
    }

    // Destroys the context while a load and a setter are both suspended in the store. The load
    // must not touch the controller that is gone, and the write must still reach the store.
    void containerGoesDuringLoad()
    {
        QTemporaryDir dir;
        auto slow = std::make_shared<SlowSecretBackend>();
        auto ctx = std::make_unique<AppContext>(optionsWith(slow, dir));
        // The first request for the controller creates it and so starts the load; the theme is set
        // while that load is waiting.
        ctx->get<SettingsController>();
        auto writing = ctx->get<SettingsController>().setTheme("dark");
        // The test's own share of the backend keeps it alive past this point, so the suspended
        // calls still have a store to return to.
        ctx.reset();
        // The store answers the load's read (sent first) after the controller
        // is gone, then the write.
        await(std::move(writing));
        QCOMPARE(slow->inner.values.value("str_theme"), QStringLiteral("dark"));
    }

    void qmlBindsToThemeAndValue()
    {
        TestContext t;
        QQmlEngine engine;
        // Comes before the component is created, since its bindings read Settings while they are
        // being set up.
        t->attach(&engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Any warning from here on fails the test, so a binding to a missing property does not go
        // by unnoticed.
        QTest::failOnWarning(QRegularExpression(".*"));
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Dorvexa.Core
            QtObject {
                property string theme: Settings.theme
                property string format: Settings.value.receiptFormat
                property real width: Settings.value.labelWidthMm
            })",
                          QUrl());
        // Declared after the engine and so destroyed before it, as an object with live bindings
        // should be.
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QCOMPARE(root->property("theme").toString(), QStringLiteral("light"));
        QCOMPARE(root->property("width").toDouble(), 58.0);

        auto &settings = t->get<SettingsController>();
        // themeChanged is separate from the general change signal: a new receipt format must reach
        // its binding without causing the theme to be evaluated again.
        QSignalSpy themeChanged(&settings, &SettingsController::themeChanged);
        await(settings.setReceiptFormat("58"));
        QCOMPARE(themeChanged.count(), 0);
        QCOMPARE(root->property("format").toString(), QStringLiteral("58"));
        await(settings.setTheme("dark"));
        QCOMPARE(themeChanged.count(), 1);
        QCOMPARE(root->property("theme").toString(), QStringLiteral("dark"));
    }
};

// Includes a GUI application object, unlike the guiless variant, and an event loop for the timers
// and tasks to run on.
QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
