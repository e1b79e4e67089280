/*
 * Tests the app lock from the stored settings up to the window: loading, switching on and off, PIN
 * entry, lifecycle locking and biometrics. The settings go into a secret store first, then a
 * context is built or restarted and its AppLockController loads them asynchronously, so the tests
 * wait with QTRY macros before judging the result. Tests about timing use a store whose reads are
 * held back, check the waiting state, then release the reads. The screen and gate states are
 * driven directly, and one test loads the real Main.qml to see the same rules in a window.
 */
#include "core/secure_store.h"
#include "features/applock/app_lock_gate_state.h"
#include "features/applock/app_lock_screen_state.h"
#include "gated_secret_backend.h"
#include "platform/app_lifecycle.h"
#include "platform/biometrics.h"
#include "qml_harness.h"
#include "session/app_lock_controller.h"
#include "test_context.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The tests seed the store and check it through these two keys. The flag is text, "1" for on and
// "0" for off, and the lock counts as on only when a PIN that is not empty lies beside it.
const QString kFlag = QStringLiteral("flag_appLock");
const QString kPin = QStringLiteral("str_appLockPin");

// A store whose reads wait until the test opens them.
std::shared_ptr<GatedSecretBackend> closedStore()
{
    // The pointer is shared because the test hands the backend to the context options and still
    // needs it afterwards to release the reads. Seed backend->memory before the release, since the
    // load picks the values up then.
    auto backend = std::make_shared<GatedSecretBackend>();
    backend->reads.open = false;
    return backend;
}

// The platform has no biometrics; this one answers as told.
class ScriptedBiometrics final : public Biometrics
{
public:
    using Biometrics::Biometrics;
    // Both overrides finish without suspending, and a QCoro task starts running as soon as it is
    // called. Their answers are therefore ready on return, which lets biometricAttempt compare
    // results without waiting.
    QCoro::Task<bool> isSupported() override { co_return supported; }
    QCoro::Task<bool> authenticate(QString reason) override
    {
        // One entry is added per request, so the size of the list is the number of times the user
        // would have been asked.
        reasons << reason;
        co_return answer;
    }
    // The two answers are independent: authenticate does not look at supported. A caller that
    // skipped isSupported would still be let in, and the "unsupported" row would show it.
    bool supported = true;
    bool answer = true;
    QStringList reasons;
};

// Writes straight into the store, past the controller and its PIN rules. Call it before
// t.restart(), so that the controller fetched afterwards loads these values.
void storeLock(TestContext &t, const QString &pin)
{
    t.secrets->values.insert(kFlag, QStringLiteral("1"));
    t.secrets->values.insert(kPin, pin);
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row with a context of its own.
class AppLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadReadsTheStoredLock_data()
    {
        // An absent value needs its own mark because an empty PIN is a real stored value with its
        // own row. Both an empty and a missing PIN leave the lock off although the flag says "1",
        // since no typed PIN could open such a lock.
        QTest::addColumn<QString>("flag"); // "-" when absent
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing stored") << "-"
                                        << "-" << false;
        QTest::newRow("on with a PIN") << "1"
                                       << "1234" << true;
        QTest::newRow("on with an empty PIN") << "1"
                                              << "" << false;
        QTest::newRow("on without a PIN") << "1"
                                          << "-" << false;
        QTest::newRow("off with a PIN") << "0"
                                        << "1234" << false;
    }
    void loadReadsTheStoredLock()
    {
        QFETCH(QString, flag);
        QFETCH(QString, pin);
        QFETCH(bool, enabled);
        TestContext t;
        if (flag != "-")
            t.secrets->values.insert(kFlag, flag);
        if (pin != "-")
            t.secrets->values.insert(kPin, pin);
        // The restart comes after seeding, because the controller reads the store when it loads
        // and not on each query.
        t.restart();
        auto &lock = t->get<AppLockController>();
        QTRY_VERIFY(lock.loaded());
        // The state holds enabled, locked and loaded in this order. A lock that is on after a
        // start is also locked, so the first two agree in these rows.
        QCOMPARE(lock.state(), (AppLockState{enabled, enabled, true}));
        QCOMPARE(lock.covered(), enabled);
    }

    // Until the settings are read the window stays covered; an unreadable
    // store leaves the lock off and uncovers it.
    void coveredUntilTheSettingsAreRead_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("failing");
        // An unreadable store ends uncovered even though a lock is stored in it, so a store fault
        // cannot shut the user out of the window.
        QTest::addColumn<bool>("coveredAfter");
        QTest::newRow("lock on") << true << false << true;
        QTest::newRow("lock off") << false << false << false;
        QTest::newRow("store unreadable") << true << true << false;
    }
    void coveredUntilTheSettingsAreRead()
    {
        QFETCH(bool, stored);
        QFETCH(bool, failing);
        QFETCH(bool, coveredAfter);
        auto backend = closedStore();
        if (stored) {
            backend->memory.values.insert(kFlag, "1");
            backend->memory.values.insert(kPin, "1234");
        }
        backend->memory.failing = failing;
        AppContext::Options options;
        options.secrets = backend;
        AppContext ctx(options);
        auto &lock = ctx.get<AppLockController>();
        // Covered and locked differ here: the window is hidden because the answer is unknown,
        // while no PIN is asked for yet.
        QVERIFY(lock.covered());
        QVERIFY(!lock.locked());
        // The warning is expected only in the failing row. ignoreMessage also makes the test fail
        // if the message never comes, so it must not be set for the other rows.
        if (failing)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("App lock settings unreadable"));
        // The spy has to exist before the reads are released, or the one change signal could be
        // missed. Exactly one is expected, so observers see the finished state and no step in
        // between.
        QSignalSpy published(&lock, &AppLockController::changed);
        backend->reads.release();
        QTRY_COMPARE(published.count(), 1);
        QCOMPARE(lock.covered(), coveredAfter);
        // After a failed read loaded() stays false although the cover is gone, so code that waits
        // for loaded() alone would wait in vain in that case.
        QCOMPARE(lock.loaded(), !failing);
    }

    // The window's first frame is already covered while the store is slow;
    // the keypad comes only once the lock turns out to be on.
    void windowCoveredFromTheFirstFrame_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("lock on") << true;
        QTest::newRow("lock off") << false;
    }
    void windowCoveredFromTheFirstFrame()
    {
        QFETCH(bool, stored);
        QmlWarnings warnings;
        auto backend = closedStore();
        if (stored) {
            backend->memory.values.insert(kFlag, "1");
            backend->memory.values.insert(kPin, "1234");
        }
        AppContext::Options options;
        options.secrets = backend;
        AppContext ctx(options);
        {
            // The engine lives in an inner scope so that it is destroyed before the context it is
            // attached to, and before the warnings are checked. Warnings raised while the window
            // closes are thus counted too.
            QQmlApplicationEngine engine;
            ctx.attach(&engine);
            engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
            engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/App/Main.qml")));
            auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
            QVERIFY(window);
            QObject *gate = window->findChild<QObject *>("appLockGate");
            // Checked once before the window is exposed and again after it, with the store still
            // closed both times, so the content has no moment in which it could show.
            QVERIFY(gate->property("opened").toBool());
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(gate->property("opened").toBool());
            QVERIFY(!findItem(window->contentItem(), "keypad"));
            backend->reads.release();
            // With the lock on the gate is already open and this wait ends at once; the keypad's
            // arrival on the next line is what shows that the settings were read. With the lock
            // off the gate has to close.
            QTRY_COMPARE(gate->property("opened").toBool(), stored);
            QTRY_COMPARE(findItem(window->contentItem(), "keypad") != nullptr, stored);
        }
        QVERIFY2(warnings.messages.isEmpty(), qPrintable(warnings.messages.join('\n')));
    }

    void switchingOnDuringLoadingStands()
    {
        auto backend = closedStore();
        // The stored "0" is the trap: if the load finished later and simply took over what it
        // read, it would undo the user's choice.
        backend->memory.values.insert(kFlag, "0");
        AppContext::Options options;
        options.secrets = backend;
        AppContext ctx(options);
        auto &lock = ctx.get<AppLockController>();
        // This completes while the reads are still held, so switching on does not wait for the
        // load.
        QVERIFY(await(lock.setEnabled(true, "4321")));
        backend->reads.release();
        QTRY_VERIFY(!lock.covered());
        // The lock is on but not locked, because the user who has just set the PIN is already
        // inside.
        QCOMPARE(lock.state(), (AppLockState{true, false, true}));
    }

    void setEnabledRules_data()
    {
        // The stored columns use "-" for a key that was never written. The "off while locked" row
        // ends with "0" and an empty PIN instead, so switching off overwrites both values and
        // leaves no old PIN behind.
        QTest::addColumn<QString>("before"); // stored PIN, empty for off
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<QString>("storedFlag");
        QTest::addColumn<QString>("storedPin");
        QTest::newRow("on, three characters") << "" << true << "123" << false << false << "-"
                                              << "-";
        QTest::newRow("on, no PIN") << "" << true << "" << false << false << "-"
                                    << "-";
        QTest::newRow("on, four digits") << "" << true << "1234" << true << true << "1"
                                         << "1234";
        QTest::newRow("on, six digits") << "" << true << "123456" << true << true << "1"
                                        << "123456";
        QTest::newRow("on again, too short") << "9999" << true << "12" << false << true << "1"
                                             << "9999";
        QTest::newRow("off while locked") << "9999" << false << "" << true << false << "0"
                                          << "";
    }
    void setEnabledRules()
    {
        QFETCH(QString, before);
        QFETCH(bool, on);
        QFETCH(QString, pin);
        QFETCH(bool, accepted);
        QFETCH(bool, enabledAfter);
        QFETCH(QString, storedFlag);
        QFETCH(QString, storedPin);
        TestContext t;
        if (!before.isEmpty())
            storeLock(t, before);
        t.restart();
        auto &lock = t->get<AppLockController>();
        QTRY_VERIFY(lock.loaded());
        // A lock stored before the start is locked after loading, so the rows with a stored PIN
        // begin behind the overlay.
        QCOMPARE(lock.locked(), !before.isEmpty());

        // A refused PIN gives false and changes nothing: "12" over "9999" leaves the lock on,
        // still locked, with "9999" in the store.
        QCOMPARE(await(lock.setEnabled(on, pin)), accepted);
        QCOMPARE(lock.enabled(), enabledAfter);
        // Switching on never locks; switching off removes the overlay.
        QCOMPARE(lock.locked(), !accepted && !before.isEmpty());
        QCOMPARE(t.secrets->values.value(kFlag, "-"), storedFlag);
        QCOMPARE(t.secrets->values.value(kPin, "-"), storedPin);
    }

    void setEnabledPassesStoreFaultsOn()
    {
        TestContext t;
        auto &lock = t->get<AppLockController>();
        // The fault is switched on after the controller exists, so it is the write that fails. The
        // error reaches the caller as an exception, where a refused PIN only gives false.
        t.secrets->failing = true;
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, await(lock.setEnabled(true, "1234")));
        QVERIFY(!lock.enabled());
        // With the store failing, verifyPin answers false and does not throw.
        QVERIFY(!await(lock.verifyPin("1234")));
    }

    // Keys: digits, "b" for backspace. The PIN is stored before start.
    void pinDigitRules_data()
    {
        // The rules behind the rows: from the fourth digit on a matching PIN unlocks at once, a
        // mismatch stays silent until the sixth digit, and then the dots empty and the error
        // shows. The typed column is the count left at the end; a successful unlock does not reset
        // it.
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("slowStore");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("error");
        QTest::newRow("four-digit PIN opens at the fourth") << "1234"
                                                            << "1234" << false << true << 4 << false;
        QTest::newRow("five-digit PIN") << "12345"
                                        << "12345" << false << true << 5 << false;
        QTest::newRow("six-digit PIN") << "123456"
                                       << "123456" << false << true << 6 << false;
        QTest::newRow("four wrong digits: nothing yet") << "1234"
                                                        << "5678" << false << false << 4 << false;
        QTest::newRow("six wrong digits: error, dots empty") << "1234"
                                                             << "567890" << false << false << 0 << true;
        QTest::newRow("backspace keeps the error") << "1234"
                                                   << "567890b" << false << false << 0 << true;
        QTest::newRow("next digit clears the error") << "1234"
                                                     << "5678901" << false << false << 1 << false;
        QTest::newRow("backspace on nothing") << "1234"
                                              << "b" << false << false << 0 << false;
        // Traced: 1 and 9 are typed, backspace leaves 1, then 2, 3 and 4 make 1234, which unlocks
        // with four digits typed.
        QTest::newRow("backspace then the PIN") << "1234"
                                                << "19b234" << false << true << 4 << false;
        QTest::newRow("seventh digit ignored") << "1234"
                                               << "5678901" << true << false << 0 << true;
    }
    void pinDigitRules()
    {
        QFETCH(QString, pin);
        QFETCH(QString, keys);
        QFETCH(bool, slowStore);
        QFETCH(bool, unlocked);
        QFETCH(int, typed);
        QFETCH(bool, error);
        auto backend = closedStore();
        backend->memory.values.insert(kFlag, "1");
        backend->memory.values.insert(kPin, pin);
        AppContext::Options options;
        options.secrets = backend;
        AppContext ctx(options);
        auto &lock = ctx.get<AppLockController>();
        backend->reads.release();
        // The lock must be seen as locked before the gate is set again. Closing it earlier could
        // hold back the settings load instead of the PIN check.
        QTRY_VERIFY(lock.locked());
        backend->reads.open = !slowStore;

        AppLockScreenState screen(ctx);
        for (const QChar k : keys) {
            if (k == 'b')
                screen.backspace();
            else
                screen.digit(k.digitValue());
        }
        // With the reads held, 567890 is still being checked when the 1 arrives, so the count
        // stays at 6. The same keys with a quick store end at one digit, because there the sixth
        // digit's check has already emptied the dots.
        if (slowStore) {
            QCOMPARE(screen.typed(), 6);
            backend->reads.release();
        }
        QTRY_COMPARE(lock.locked(), !unlocked);
        QTRY_COMPARE(screen.typed(), typed);
        QCOMPARE(screen.wrongPin(), error);
    }

    void lockFollowsTheLifecycle_data()
    {
        QTest::addColumn<bool>("enabled");
        // The state travels as an int and is cast back when emitted. Inactive and suspended lock
        // the app; hidden does not.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("locks");
        QTest::newRow("inactive, lock on") << true << int(Qt::ApplicationInactive) << true;
        QTest::newRow("suspended, lock on") << true << int(Qt::ApplicationSuspended) << true;
        QTest::newRow("hidden, lock on") << true << int(Qt::ApplicationHidden) << false;
        QTest::newRow("active, lock on") << true << int(Qt::ApplicationActive) << false;
        QTest::newRow("inactive, lock off") << false << int(Qt::ApplicationInactive) << false;
    }
    void lockFollowsTheLifecycle()
    {
        QFETCH(bool, enabled);
        QFETCH(int, state);
        QFETCH(bool, locks);
        TestContext t;
        auto &lock = t->get<AppLockController>();
        if (enabled)
            QVERIFY(await(lock.setEnabled(true, "1234")));
        // The result is dropped on purpose: the lifecycle object has to exist before the signal is
        // emitted, or nothing would pass the change on to the lock.
        t->get<AppLifecycle>();
        AppLockGateState gate(t.ctx());
        QVERIFY(!gate.covered());
        // Emitting the signal by hand leaves the real application state alone. The comparisons
        // follow without a wait, so lock and gate must react within the emit itself.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationState(state));
        QCOMPARE(lock.locked(), locks);
        QCOMPARE(gate.covered(), locks);
    }

    void biometricAttempt_data()
    {
        QTest::addColumn<bool>("supported");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<int>("asked");
        QTest::newRow("accepted") << true << true << true << 1;
        QTest::newRow("refused") << true << false << false << 1;
        QTest::newRow("unsupported") << false << true << false << 0;
    }
    void biometricAttempt()
    {
        QFETCH(bool, supported);
        QFETCH(bool, answer);
        QFETCH(bool, unlocked);
        QFETCH(int, asked);
        TestContext t;
        // Provided before the controller and the screen are made, so that they meet the scripted
        // one. The context takes ownership, and the cast back is valid because the object behind
        // the reference is the one just passed in.
        auto &bio = t->provide<Biometrics>(std::make_unique<ScriptedBiometrics>(t.ctx()));
        auto &scripted = static_cast<ScriptedBiometrics &>(bio);
        scripted.supported = supported;
        scripted.answer = answer;
        auto &lock = t->get<AppLockController>();
        QVERIFY(await(lock.setEnabled(true, "1234")));
        // Switching on does not lock, so the test has to lock by hand.
        lock.lock();

        AppLockScreenState screen(t.ctx());
        screen.tryBiometric();
        screen.tryBiometric(); // once per screen
        QCOMPARE(lock.locked(), !unlocked);
        QCOMPARE(scripted.reasons.size(), asked);
        if (asked)
            QCOMPARE(scripted.reasons.first(), QStringLiteral("Ilovani ochish"));
        screen.retryBiometric(); // the fingerprint key asks again
        // The retry is not bound by the once-per-screen rule: one request becomes two, while
        // without support the count stays 0.
        QCOMPARE(scripted.reasons.size(), asked * 2);
    }

    void platformBiometricsUnavailable()
    {
        TestContext t;
        QVERIFY(!await(t->get<Biometrics>().isSupported()));
        QVERIFY(!await(t->get<Biometrics>().authenticate("Ilovani ochish")));
    }
};

// The tests use qGuiApp and a QQuickWindow, so the main function has to create a GUI application.
// The moc include is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AppLockTest)
#include "test_app_lock.moc"
