/*
 * Tests the settings page at two levels: SettingsScreenState on its own, and the QML page and
 * dialogs in a harness window. A typical state test starts a task that opens a dialog route and
 * waits there, inspects the route's properties, pops the route with an answer, awaits the task and
 * reads the stored keys back. That order is needed, because awaiting before the pop would wait for
 * an answer that nobody gives. QML tests share the same navigator, so a button in the loaded
 * dialog can finish the waiting task.
 */
#include "../support/accessibility_tree.h"
#include "features/applock/app_lock_gate_state.h"
#include "features/settings/ringtone_dialog_state.h"
#include "features/settings/settings_screen_state.h"
#include "platform/app_lifecycle.h"
#include "qml_harness.h"
#include "session/app_lock_controller.h"
#include "settings_fixture.h"

#include <QFile>
#include <QImage>

using namespace settings_test;

namespace {
// A settings page of a signed-in user with `role`, its stored settings read.
void signIn(TestContext &t, const QString &role)
{
    // The session is written first and the app restarted to read it. Values a test puts in the
    // secure store beforehand, such as the theme in page(), are picked up by the same restart, so
    // write them before calling this.
    shell::storeSignedIn(t, shell::userJson("u1", role, "ali@x.uz"));
    t.restart();
    QTRY_VERIFY(!t->get<AuthController>().state().loading);
}

// A plain one-colour picture, so two colours give files with different bytes. The format is passed
// explicitly and does not depend on the file name.
QString makeImage(const QString &dir, const QString &name, const QColor &colour)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir + QLatin1Char('/') + name;
    image.save(path, "JPG");
    return path;
}
} // namespace

class SettingsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each kind has a known code and an unknown one. An unknown code gets the label of a fallback
    // and not an empty text, for example "xyz" as a format reads as 80 mm.
    void subtitles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("format 58") << "format"
                                   << "58"
                                   << "58 mm — kichik termal chek";
        QTest::newRow("format a4") << "format"
                                   << "a4"
                                   << "A4 — oddiy varaq";
        QTest::newRow("format unknown") << "format"
                                        << "xyz"
                                        << "80 mm — termal chek";
        QTest::newRow("target server") << "target"
                                       << "server"
                                       << "Markaziy printer (server)";
        // Differs from the known code by its capital letter alone, so codes are matched with case.
        QTest::newRow("target unknown") << "target"
                                        << "Server"
                                        << "Shu qurilma printeri";
        QTest::newRow("theme logo") << "theme"
                                    << "logo"
                                    << "Logotipli";
        QTest::newRow("theme unknown") << "theme"
                                       << "xyz"
                                       << "Oq";
        QTest::newRow("ringtone chime") << "ringtone"
                                        << "chime"
                                        << "Qo'ng'iroqcha";
        QTest::newRow("ringtone unknown") << "ringtone"
                                          << "zzz"
                                          << "Standart (qurilma)";
    }
    void subtitles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The label functions are static and need no app. The last branch takes whatever is left,
        // so a new kind needs its own branch here or it would be read as a ringtone.
        const QString label = kind == "format"   ? SettingsScreenState::receiptFormatLabel(stored)
                              : kind == "target" ? SettingsScreenState::printTargetLabel(stored)
                              : kind == "theme"  ? SettingsScreenState::themeLabel(stored)
                                                 : SettingsScreenState::ringtoneLabel(stored);
        QCOMPARE(label, shown);
    }

    void labelSize_data()
    {
        // An invalid QVariant stands for a dialog closed without an answer.
        QTest::addColumn<QVariant>("typed"); // the dialog's answer
        QTest::addColumn<QString>("width");  // as stored
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("subtitle");
        // Builds the map the dialog hands back: two texts, not numbers, so reading them is up to
        // the task.
        const auto typed = [](const char *w, const char *h) {
            return QVariant(QVariantMap{{"width", w}, {"height", h}});
        };
        // Width and height are judged separately: "50,5" is not a number and falls back to 58,
        // while the good "30" beside it is kept.
        QTest::newRow("comma does not read") << typed("50,5", "30") << "58.0"
                                             << "30.0"
                                             << "58 x 30 mm";
        // These do parse, but a size must be above zero, so 58 and 40 take their place.
        QTest::newRow("zero and negative") << typed("0", "-2") << "58.0"
                                           << "40.0"
                                           << "58 x 40 mm";
        // The spaces around the number are ignored. 62.5 is stored in full, while the subtitle
        // shows whole millimetres, here 62.
        QTest::newRow("fraction kept") << typed(" 62.5 ", "40") << "62.5"
                                       << "40.0"
                                       << "62 x 40 mm";
        QTest::newRow("letters and empty") << typed("abc", "") << "58.0"
                                           << "40.0"
                                           << "58 x 40 mm";
        QTest::newRow("cancelled") << QVariant() << "<none>"
                                   << "<none>"
                                   << "58 x 40 mm";
    }
    // The dialog opens with whole numbers and its texts are read with "." only.
    void labelSize()
    {
        QFETCH(QVariant, typed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, subtitle);
        TestContext t;
        SettingsScreenState s(t.ctx());
        // Held and not awaited: the task has already opened its dialog when the call returns, so
        // the route can be read at once without polling.
        auto editing = s.editLabelSizeTask();
        QCOMPARE(top(t), QStringLiteral("LabelSizeDialog.qml"));
        QCOMPARE(topProperties(t).value("widthText").toString(), QStringLiteral("58"));
        QCOMPARE(topProperties(t).value("heightText").toString(), QStringLiteral("40"));
        t->get<Navigator>().pop(typed);
        await(std::move(editing));
        QCOMPARE(stored(t, "labelWidthMm"), width);
        QCOMPARE(stored(t, "labelHeightMm"), height);
        // The subtitle is built from the settings in memory, so this also shows that they agree
        // with the stored texts above.
        const AppSettings &v = t->get<SettingsController>().value();
        QCOMPARE(SettingsScreenState::labelSizeText(v.labelWidthMm, v.labelHeightMm), subtitle);
    }

    void choices_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("stored");
        // The answer is a position in the list: 0 is 58 mm, 1 is 80 mm and 2 is A4, so 2 stores
        // "a4". Changing the order of the options changes what an answer means.
        QTest::newRow("format a4") << "format" << QVariant(2) << "a4";
        QTest::newRow("format closed") << "format" << QVariant() << "<none>";
        QTest::newRow("target server") << "target" << QVariant(1) << "server";
        // The print target has two options, so 5 points past the end. It is dropped like a closed
        // dialog and nothing is written.
        QTest::newRow("target out of range") << "target" << QVariant(5) << "<none>";
    }
    // The options in table order, none marked; a choice stores its code.
    void choices()
    {
        QFETCH(QString, which);
        QFETCH(QVariant, answer);
        QFETCH(QString, stored);
        TestContext t;
        SettingsScreenState s(t.ctx());
        auto choosing = which == "format" ? s.chooseReceiptFormatTask() : s.choosePrintTargetTask();
        const QVariantMap shown = topProperties(t);
        QCOMPARE(shown.value("current").toInt(), -1);
        if (which == "format") {
            QCOMPARE(shown.value("title").toString(), QStringLiteral("Chek qog'oz formati"));
            // The extra parentheses keep the commas in the braces from being taken as separate
            // macro arguments.
            QCOMPARE(shown.value("options").toStringList(),
                     (QStringList{"58 mm — kichik termal chek", "80 mm — termal chek", "A4 — oddiy varaq"}));
        } else {
            QCOMPARE(shown.value("title").toString(), QStringLiteral("Chek qayerdan chiqadi"));
            QCOMPARE(shown.value("options").toStringList(),
                     (QStringList{"Shu qurilma printeri", "Markaziy printer (server)"}));
        }
        t->get<Navigator>().pop(answer);
        await(std::move(choosing));
        // The local variable stored hides the helper of the same name, hence the qualified call.
        QCOMPARE(settings_test::stored(t, which == "format" ? "receiptFormat" : "printTarget"), stored);
    }

    void warehouse_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("options"); // none: no picker opens
        QTest::addColumn<QStringList>("stored");  // id, name
        // The first entry is no warehouse from the server but the point's own, which moves the
        // server's list down by one.
        const QStringList all{"Joriy nuqta ombori (standart)", "Asosiy ombor", "Filial"};
        // Answer 2 is the second warehouse, w2, because of the extra first entry.
        QTest::newRow("a warehouse") << true << 2 << all << QStringList{"w2", "Filial"};
        QTest::newRow("the point's own") << true << 0 << all << QStringList{"", ""};
        // The page says the list could not be read instead.
        QTest::newRow("list failed") << false << 0 << QStringList{} << QStringList{"<none>", "<none>"};
        // -1 is turned into an invalid QVariant before the pop. The list was read, but both keys
        // stay unwritten.
        QTest::newRow("closed") << true << -1 << all << QStringList{"<none>", "<none>"};
    }
    void warehouse()
    {
        QFETCH(bool, loads);
        QFETCH(int, answer);
        QFETCH(QStringList, options);
        QFETCH(QStringList, stored);
        TestContext t;
        // The reply is set up before the task starts, because the task asks for the list before it
        // can open the picker.
        if (loads)
            t.server.on("GET", "/api/warehouses",
                        FakeReply::json(QJsonObject{
                            {"data", QJsonArray{QJsonObject{{"id", "w1"}, {"name", "Asosiy ombor"}},
                                                QJsonObject{{"id", "w2"}, {"name", "Filial"}}}}}));
        else
            t.server.on("GET", "/api/warehouses", FakeReply::text(500, "oops"));
        SettingsScreenState s(t.ctx());
        auto choosing = s.chooseWarehouseTask();
        // An empty option list marks the failed load. No dialog waits for an answer, so the task
        // ends by itself and can be awaited straight away.
        if (options.isEmpty()) {
            await(std::move(choosing));
            // Depth 1 is the base route alone, so no picker was pushed.
            QCOMPARE(t->get<Navigator>().depth(), 1);
            QCOMPARE(s.warehouseError(), QStringLiteral("Omborlarni yuklab bo'lmadi"));
            // The reading mark must also be cleared after a failure, or the page would go on
            // showing a load in progress.
            QVERIFY(!s.readingWarehouses());
            QCOMPARE((QStringList{settings_test::stored(t, "defaultWarehouseId"),
                                  settings_test::stored(t, "defaultWarehouseName")}),
                     stored);
            return;
        }
        // Polled, unlike in choices(), because the picker opens only after the server's reply.
        QTRY_COMPARE(top(t), QStringLiteral("ChoiceDialog.qml"));
        QCOMPARE(topProperties(t).value("title").toString(), QStringLiteral("Standart ombor"));
        QCOMPARE(topProperties(t).value("options").toStringList(), options);
        t->get<Navigator>().pop(answer < 0 ? QVariant() : QVariant(answer));
        await(std::move(choosing));
        QCOMPARE((QStringList{settings_test::stored(t, "defaultWarehouseId"),
                              settings_test::stored(t, "defaultWarehouseName")}),
                 stored);
    }

    void pinDialog_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("error"); // "" when the dialog closes
        QTest::addColumn<QString>("storedPin");
        // Both fields agree, so the length rule alone can refuse this PIN.
        QTest::newRow("three digits") << "123"
                                      << "123"
                                      << "PIN kamida 4 raqam"
                                      << "";
        // Long enough on both sides, so only the comparison can fail. The stored PIN stays empty
        // in both refused cases.
        QTest::newRow("differs") << "1234"
                                 << "1235"
                                 << "PIN mos kelmadi"
                                 << "";
        QTest::newRow("matches") << "1234"
                                 << "1234"
                                 << ""
                                 << "1234";
        // The letters never get into the field: "1a2b3c4" leaves 1234, which then matches the
        // repeat.
        QTest::newRow("letters refused") << "1a2b3c4"
                                         << "1234"
                                         << ""
                                         << "1234";
        // The field stops at six digits, so 1234567 leaves 123456. Without that limit the two
        // fields would differ.
        QTest::newRow("seventh digit refused") << "1234567"
                                               << "123456"
                                               << ""
                                               << "123456";
    }
    // The switch asks for a PIN twice; a good one turns the lock on, and the
    // app then locks as soon as it loses focus.
    void pinDialog()
    {
        QFETCH(QString, pin);
        QFETCH(QString, repeat);
        QFETCH(QString, error);
        QFETCH(QString, storedPin);
        TestContext t;
        // The lock's stored state is read in the background. Waiting for it keeps that late read
        // from mixing with the switch below.
        QTRY_VERIFY(t->get<AppLockController>().loaded());
        SettingsScreenState s(t.ctx());
        auto switching = s.setLockTask(true);
        QCOMPARE(top(t), QStringLiteral("SetPinDialog.qml"));
        // The harness loads its own copy of the dialog, while the route pushed by the task is what
        // its buttons pop. This ties the typed PIN to the waiting task.
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.Settings\nSetPinDialog {}"), h.why());
        {
            // Both fields are named by their labels for a screen reader,
            // which reads no digit of the PIN.
            const a11y::Reader reader;
            h.type(h.find("pinField"), pin);
            h.type(h.find("repeatField"), repeat);
            // Only the first entry spells out std::pair; the element type is deduced from it and
            // the second entry's braces follow.
            for (const auto &[field, name] :
                 {std::pair{"pinField", "PIN (4-6 raqam)"}, {"repeatField", "Takrorlang"}}) {
                const a11y::Node n = a11y::of(h.find(field));
                QCOMPARE(n.name, QString::fromUtf8(name));
                QVERIFY(n.state.passwordEdit);
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(h.find(field));
                const QString typed = h.find(field)->property("text").toString();
                // An empty field would pass the digit check below without proving anything.
                QVERIFY(!typed.isEmpty());
                // The reader may learn how many characters there are, but not which ones.
                QCOMPARE(iface->textInterface()->characterCount(), int(typed.size()));
                // Joins the two ways a reader can get at the content, the value and the text
                // interface, so a digit leaking through either one fails the test.
                const QString read = iface->text(QAccessible::Value) + iface->textInterface()->text(0, -1);
                QVERIFY2(!read.contains(QRegularExpression(QStringLiteral("[0-9]"))), qPrintable(read));
            }
        }
        h.click(h.find("saveButton"));
        // A refused PIN leaves the dialog open and the task waiting. Cancelling it here is what
        // lets the await below finish.
        if (!error.isEmpty()) {
            QCOMPARE(h.find("pinError")->property("text").toString(), error);
            QCOMPARE(top(t), QStringLiteral("SetPinDialog.qml"));
            h.click(h.find("cancelButton"));
        }
        await(std::move(switching));
        // The switch and the stored PIN must agree: on with a PIN, off without one.
        QCOMPARE(t->get<AppLockController>().enabled(), !storedPin.isEmpty());
        QCOMPARE(await(t->secureStore().readString(AppLockController::kPinKey)), storedPin);
        if (!storedPin.isEmpty()) {
            // The gate is created before the app is reported inactive, so that it is there when
            // the report comes.
            AppLockGateState gate(t.ctx());
            t->get<AppLifecycle>().report(AppLifecycle::Inactive);
            QVERIFY(t->get<AppLockController>().locked());
        }
        QVERIFY2(h.warnings.isEmpty(), h.why());
    }

    // Switching off asks nothing and empties the PIN; changing it keeps the
    // lock on and says so; a cancelled dialog changes nothing.
    void lockSwitch()
    {
        TestContext t;
        // Set up before the first action, so the single text expected further down also shows that
        // cancelling and setEnabled() announced nothing.
        profile::SnackLog snacks(t);
        QTRY_VERIFY(t->get<AppLockController>().loaded());
        SettingsScreenState s(t.ctx());
        auto cancelled = s.setLockTask(true);
        // A pop without a value is the cancelled dialog.
        t->get<Navigator>().pop();
        await(std::move(cancelled));
        QVERIFY(!t->get<AppLockController>().enabled());

        // The lock is turned on through the controller directly, so the only dialog in the next
        // step is the one for changing the PIN.
        QVERIFY(await(t->get<AppLockController>().setEnabled(true, "1234")));
        auto changing = s.changePinTask();
        QCOMPARE(top(t), QStringLiteral("SetPinDialog.qml"));
        t->get<Navigator>().pop(QStringLiteral("5678"));
        await(std::move(changing));
        QVERIFY(t->get<AppLockController>().enabled());
        QCOMPARE(await(t->secureStore().readString(AppLockController::kPinKey)), QStringLiteral("5678"));
        QCOMPARE(snacks.texts, QStringList{"PIN yangilandi"});

        // Can be awaited at once, since switching off opens no dialog to answer.
        await(s.setLockTask(false));
        QCOMPARE(top(t), QString());
        QVERIFY(!t->get<AppLockController>().enabled());
        // The flag and the PIN are stored under separate keys, and both have to be reset. A PIN
        // left behind would outlive the lock.
        QVERIFY(!await(t->secureStore().readFlag(AppLockController::kFlagKey)));
        QCOMPARE(await(t->secureStore().readString(AppLockController::kPinKey)), QString());
    }

    // The dialog starts from the stored id, even one it does not know, and
    // "Saqlash" without a tap hands it back; previews never change the choice.
    void ringtone()
    {
        TestContext t;
        // The controller takes an id outside the table as it is; only the label falls back later.
        await(t->get<SettingsController>().setCallRingtone("zzz"));
        SettingsScreenState s(t.ctx());
        auto choosing = s.chooseRingtoneTask();
        QCOMPARE(top(t), QStringLiteral("RingtoneDialog.qml"));
        // The dialog's state is used without QML here, so the route's "current" is handed over by
        // hand.
        RingtoneDialogState dialog;
        dialog.setCurrent(topProperties(t).value("current").toString());
        QCOMPARE(dialog.selected(), QStringLiteral("zzz"));
        t->get<Navigator>().pop(dialog.selected());
        await(std::move(choosing));
        QCOMPARE(stored(t, "callRingtone"), QStringLiteral("zzz"));
        // The label falls back for display only, while the stored id stays "zzz".
        QCOMPARE(SettingsScreenState::ringtoneLabel(t->get<SettingsController>().value().callRingtone),
                 QStringLiteral("Standart (qurilma)"));

        // A first tap starts the preview and a second tap on the same row stops it, with the
        // selection untouched both times.
        dialog.togglePreview("digital");
        QCOMPARE(dialog.playing(), QStringLiteral("digital"));
        QCOMPARE(dialog.selected(), QStringLiteral("zzz"));
        dialog.togglePreview("digital");
        QCOMPARE(dialog.playing(), QString());
        // Selecting also plays the tone, but "default" has nothing to play here and just stops the
        // one before it.
        dialog.select("digital");
        QCOMPARE(dialog.playing(), QStringLiteral("digital"));
        dialog.select("default");
        QCOMPARE(dialog.playing(), QString());
        QCOMPARE(dialog.selected(), QStringLiteral("default"));
        QCOMPARE(dialog.ringtoneRows().size(), 4);
    }

    // The dialog in the window: the check mark follows the choice, and
    // "Saqlash" hands back the chosen id.
    void ringtoneDialog()
    {
        TestContext t;
        SettingsScreenState s(t.ctx());
        auto choosing = s.chooseRingtoneTask();
        QmlHarness h;
        // current is set in the QML text and not taken from the route, so the dialog starts at
        // "chime" while nothing is stored yet.
        QVERIFY2(h.load("import Dorvexa.Settings\nRingtoneDialog { current: \"chime\" }"), h.why());
        QVERIFY(h.find("check_chime")->isVisible());
        QVERIFY(!h.find("check_default")->isVisible());
        // A preview leaves the choice alone; here there may be no sound device.
        h.click(h.find("preview_digital"));
        QVERIFY(h.find("check_chime")->isVisible());
        h.click(h.find("ringtone_default"));
        QVERIFY(h.find("check_default")->isVisible());
        QVERIFY(!h.find("check_chime")->isVisible());
        h.click(h.find("saveButton"));
        await(std::move(choosing));
        QCOMPARE(stored(t, "callRingtone"), QStringLiteral("default"));
        // The sound system's own notes on a box without sound are no fault of the page.
        const QStringList faults =
            h.warnings.filter(QRegularExpression("^(?!PulseAudioService:|No audio device)"));
        // The lookahead matches texts that start with neither prefix, so filter() keeps every
        // other warning and those still fail the test.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The picked picture is copied to "store_logo.png", a second pick
    // replaces it, and the cross goes back to the app's own logo.
    void logo()
    {
        TestContext t;
        // next is what the picker will answer and asked records the calls it received, so no real
        // picker opens.
        profile::ScriptedPicks &picks = profile::scriptImages(t);
        SettingsScreenState s(t.ctx());
        const QString target = t.ctx().options().dataDir + QStringLiteral("/store_logo.png");
        const QString red = makeImage(t.dir.path(), "red.jpg", Qt::red);
        const QString blue = makeImage(t.dir.path(), "blue.jpg", Qt::blue);

        picks.next = ImagePicker::Picked{red};
        await(s.pickLogoTask());
        QCOMPARE(picks.asked, QStringList{"1 85 1000"});
        // The setting holds the path of the copy and not of the picked file, so the logo does not
        // depend on the original staying in place.
        QCOMPARE(t->get<SettingsController>().value().logoPath, target);
        picks.next = ImagePicker::Picked{blue};
        await(s.pickLogoTask());
        // Both picks give the same path, so only the bytes can show that the second replaced the
        // first. Equal bytes also mean the picture is copied and not encoded again.
        QFile copy(target);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile original(blue);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), original.readAll());

        // A picker closed without a choice must leave the present logo alone.
        picks.next = std::nullopt;
        await(s.pickLogoTask());
        QCOMPARE(t->get<SettingsController>().value().logoPath, target);
        // This call returns no task that the test awaits, so the result is polled.
        s.clearLogo();
        QTRY_COMPARE(t->get<SettingsController>().value().logoPath, QString());
    }

    void page_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("admin");
        QTest::newRow("OWNER") << "OWNER" << true;
        QTest::newRow("ADMIN") << "ADMIN" << true;
        QTest::newRow("MANAGER") << "MANAGER" << false;
        QTest::newRow("VIEWER") << "VIEWER" << false;
        QTest::newRow("CASHIER") << "CASHIER" << false;
        // Roles are compared with case: "owner" does not count as "OWNER" and gets the restricted
        // page, as does an empty role.
        QTest::newRow("owner in lower case") << "owner" << false;
        QTest::newRow("no role") << "" << false;
    }
    // The page in the window: the warehouse and fiscal sections by role, and
    // stored values outside their tables shown by the fallbacks.
    void page()
    {
        QFETCH(QString, role);
        QFETCH(bool, admin);
        TestContext t;
        // Written before signIn(), whose restart reads them.
        await(t->secureStore().writeString("receiptFormat", "xyz"));
        await(t->secureStore().writeString("theme", "xyz"));
        signIn(t, role);
        serveSettingsPage(t, true);
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.Settings\nSettingsScreen {}"), h.why());
        // The items exist for every role and only their visibility changes, so find() is expected
        // to return them even when they are hidden.
        for (const char *name : {"warehouseHeader", "warehouseRow", "fiscalHeader", "fiscalRow"})
            QCOMPARE(h.find(name)->isVisible(), admin);
        QTRY_COMPARE(h.find("receiptFormatRow")->property("subtitle").toString(),
                     QStringLiteral("80 mm — termal chek"));
        QCOMPARE(h.find("themeRow")->property("subtitle").toString(), QStringLiteral("Oq"));
        // The subtitle falls back to "Oq", yet no chip is marked, not even theme_light. The
        // fallback is a label and does not become the choice.
        for (const char *chip : {"theme_light", "theme_dark", "theme_system", "theme_logo"})
            QVERIFY(!h.find(chip)->property("checked").toBool());
        QCOMPARE(h.find("versionRow")->property("subtitle").toString(),
                 QStringLiteral("DORVEXA · v0.0.0.0.17"));
        QCOMPARE(h.find("serverRow")->property("subtitle").toString(), t.server.baseUrl());
        QTRY_COMPARE(h.find("telegramRow")->property("title").toString(),
                     QStringLiteral("Telegram ulangan ✓"));
        QCOMPARE(h.find("telegramButton")->property("text").toString(), QStringLiteral("Uzish"));

        // A chip applies its theme at once.
        QMetaObject::invokeMethod(h.find("theme_dark"), "clicked");
        // Once a known code is stored, the chip and the subtitle follow it, which ends the
        // fallback seen above.
        QTRY_COMPARE(t->get<SettingsController>().value().theme, QStringLiteral("dark"));
        QTRY_VERIFY(h.find("theme_dark")->property("checked").toBool());
        QCOMPARE(h.find("themeRow")->property("subtitle").toString(), QStringLiteral("Qora"));
        QVERIFY2(h.warnings.isEmpty(), h.why());
    }

    // What a screen reader reads of the page: the theme chips as radio
    // buttons with their choice, the switch rows as check boxes with their
    // state, whether the reader came before the page was made or after.
    void pageReadAloud_data()
    {
        QTest::addColumn<bool>("readerFirst");
        QTest::newRow("reader attached after the page") << false;
        QTest::newRow("reader attached before the page") << true;
    }
    void pageReadAloud()
    {
        QFETCH(bool, readerFirst);
        TestContext t;
        await(t->secureStore().writeString("theme", "dark"));
        signIn(t, "OWNER");
        serveSettingsPage(t);
        // Optional, so that the same test can attach the reader at either moment. It is declared
        // before the harness and so outlives the page.
        std::optional<a11y::Reader> reader;
        if (readerFirst)
            reader.emplace();
        QmlHarness h;
        QVERIFY2(h.load("import Dorvexa.Settings\nSettingsScreen {}"), h.why());
        // The stored theme reaches the chips after loading, and the states read below depend on
        // it.
        QTRY_VERIFY(h.find("theme_dark")->property("checked").toBool());
        // A frame is drawn before a late reader attaches, so in that case it meets a page already
        // on screen.
        QVERIFY(nextFrame(&h.window));
        if (!readerFirst)
            reader.emplace();
        // The loop variable is a QString on purpose: with const char * the comparison to
        // "theme_dark" below would compare pointers and not text.
        for (const QString chip : {"theme_light", "theme_dark", "theme_system", "theme_logo"}) {
            const a11y::Node n = a11y::of(h.find(chip));
            QCOMPARE(n.role, QAccessible::RadioButton);
            QVERIFY(n.state.checkable);
            // The state is a one-bit field, and the cast gives QCOMPARE a bool on both sides.
            QCOMPARE(bool(n.state.checked), chip == "theme_dark");
        }
        for (const char *row : {"autoPrint", "gridDefault", "appLock"}) {
            const a11y::Node n = a11y::of(h.find(row));
            QCOMPARE(n.role, QAccessible::CheckBox);
            QVERIFY(n.state.checkable);
            // Compared with the row's own property and not a fixed value, so the check holds
            // whatever the defaults are.
            QCOMPARE(bool(n.state.checked), h.find(row)->property("switchedOn").toBool());
            // The spoken name may go on after the title, so only the part before the first ", " is
            // compared. A title that itself contains ", " would be cut short here.
            QCOMPARE(n.name.section(", ", 0, 0), h.find(row)->property("title").toString());
        }
        QStringList chips;
        // Collects from the whole window, so the exact list also proves the reading order and that
        // there is no other radio button.
        for (const a11y::Node &n : a11y::shownOf(&h.window, QAccessible::RadioButton))
            chips << n.name;
        QCOMPARE(chips, (QStringList{"Oq", "Qora", "Sistema", "Logotipli"}));
        // One check box per switch row, not a second one for its switch.
        QStringList boxes;
        for (const a11y::Node &n : a11y::shownOf(&h.window, QAccessible::CheckBox))
            boxes << n.name.section(", ", 0, 0);
        QVERIFY(boxes.contains("Ilovani qulflash"));
        // A set drops repeats, so the sizes differ as soon as a name occurs twice: A, A, B gives 3
        // against 2.
        QCOMPARE(boxes.size(), QSet<QString>(boxes.begin(), boxes.end()).size());
        QVERIFY(a11y::shownOf(&h.window, QAccessible::Button).size() > 0);
        // A choice made shows in what the reader hears.
        QMetaObject::invokeMethod(h.find("theme_light"), "clicked");
        QTRY_VERIFY(a11y::of(h.find("theme_light")).state.checked);
        // Read without polling: once the new chip is checked, the old one must already be off.
        QVERIFY(!a11y::of(h.find("theme_dark")).state.checked);
        QCOMPARE(a11y::of(h.find("theme_light")).role, QAccessible::RadioButton);
        // Requests still running and events still queued could add warnings later, so both are let
        // finish before the warnings are checked.
        QTRY_VERIFY(networkIdle(t));
        QVERIFY(eventsDrained());
        QVERIFY2(h.warnings.isEmpty(), h.why());
    }
};

QTEST_MAIN(SettingsScreenTest)
#include "test_settings_screen.moc"
