/*
 * Drives list models and a proxy through replaces, appends, filters and sorts, and checks both the
 * rows and the signals that come out. Integer keys stand for records: a data row lists keys,
 * `recordsOf` turns them into typed rows, and `replaceIn` swaps one list for another while logging
 * each signal as a short string. The `replace` test compares that log with the expected one for
 * models held by three screens; the append and proxy tests build their own model of `DeviceRow`. A
 * QAbstractItemModelTester is attached to the model under test before the changes being checked,
 * so inconsistent signals fail the test as well.
 */
#include "features/auth/lock_screen_state.h"
#include "features/documents/doc_history_screen_state.h"
#include "features/profile/devices_screen_state.h"
#include "test_context.h"
#include "ui/record_list_model.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// Every list model a screen hands to QML, driven through the same replaces
// under QAbstractItemModelTester, with the row signals each one must emit.
namespace {
// Both ends are inclusive, as in Qt's row signals, so a change to row 4 alone reads "changed 4-4".
// The text must match the `emitted` column of `replace_data` exactly.
QString range(const char *what, int first, int last)
{
    return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
}

// Record number `key` of each kind: distinct keys give distinct records.
template <typename T> T record(int key);
// Odd keys fill the last field and even ones leave it a null string, so both kinds pass through
// the role checks: 7 gets a sum, 8 gets none.
template <> DocHistoryRow record(int key)
{
    return {QString::number(key), QStringLiteral("05.03.2025 · Ombor %1").arg(key),
            QStringLiteral("2 ta mahsulot"), key % 2 ? QStringLiteral("1 500 so'm") : QString()};
}
// Only key 0 sets the flag. The one-letter prefix of the id matters: the proxy test strips it with
// `mid(1)` to get the key back.
template <> DeviceRow record(int key)
{
    return {QStringLiteral("d%1").arg(key), QStringLiteral("Kassa %1").arg(key), QStringLiteral("smartphone"),
            key == 0, QStringLiteral("%1 daq oldin").arg(key)};
}
template <> AccountRow record(int key)
{
    return {QStringLiteral("u%1").arg(key), QStringLiteral("Sotuvchi %1").arg(key),
            QStringLiteral("s%1@dorvexa.uz · CASHIER").arg(key), QStringLiteral("S")};
}

// Keeps the order of the keys and any duplicates. T can't be deduced from the keys, so callers
// name it, and it needs a `record` specialization above because the general template has no body.
template <typename T> QList<T> recordsOf(const QList<int> &keys)
{
    QList<T> out;
    for (int key : keys)
        out << record<T>(key);
    return out;
}

// Replaces `before` with `after` in a screen's own model and returns what the
// model emitted; the tester fails the test on any broken promise.
template <typename T>
QStringList replaceIn(RecordListModel<T> &model, const QList<int> &before, const QList<int> &after)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The starting rows go in before the signals are connected, so the log holds only what the
    // second replace emits.
    model.replace(recordsOf<T>(before));
    QStringList log;
    // Context object of the connections below, which lets one disconnect call drop them all. It is
    // declared after `log` and so destroyed before it.
    QObject scope;
    const auto add = [&log](const QString &line) { log << line; };
    QObject::connect(&model, &QAbstractItemModel::modelReset, &scope, [add] { add("reset"); });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &scope,
                     [add](const QModelIndex &, int a, int b) { add(range("inserted", a, b)); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &scope,
                     [add](const QModelIndex &, int a, int b) { add(range("removed", a, b)); });
    QObject::connect(
        &model, &QAbstractItemModel::dataChanged, &scope,
        [add](const QModelIndex &a, const QModelIndex &b) { add(range("changed", a.row(), b.row())); });
    // Entries are logged in the order of emission, so an expected list ending in "count" also
    // requires that countChanged follows the row signals.
    QObject::connect(&model, &RecordListModelBase::countChanged, &scope, [add] { add("count"); });

    model.replace(recordsOf<T>(after));

    // Mismatches go into the same log, where they show up as unexpected entries in the caller's
    // comparison. QVERIFY can't be used here, as it returns without a value.
    if (model.items() != recordsOf<T>(after))
        log << "wrong items";
    if (model.count() != after.size())
        log << "wrong count";
    // What a delegate reads: the record by `get`, and one role per property.
    const QHash<int, QByteArray> roles = model.roleNames();
    const QMetaObject &mo = T::staticMetaObject;
    for (int row = 0; row < model.count(); ++row) {
        if (!(model.get(row).template value<T>() == model.at(row)))
            log << QStringLiteral("get %1").arg(row);
        for (int p = 0; p < mo.propertyCount(); ++p) {
            // The hash maps role numbers to names, so this searches it by value. A property
            // without a role of its name yields -1 and is then read under that number.
            const int role = roles.key(mo.property(p).name(), -1);
            if (model.data(model.index(row), role) != mo.property(p).readOnGadget(&model.at(row)))
                log << QStringLiteral("role %1 of %2").arg(QLatin1String(mo.property(p).name())).arg(row);
        }
    }
    // Tries one past the end and one before the start. With an empty `after` the first of these is
    // row 0, which must be invalid too.
    if (model.get(after.size()).isValid() || model.get(-1).isValid())
        log << "record outside the rows";
    // Emptied for the tester's last checks, which the log does not cover.
    QObject::disconnect(&model, nullptr, &scope, nullptr);
    // Has to follow the disconnect: with rows 0 to 2 in the model, emptying it would otherwise add
    // "reset" and "count" to the log.
    model.replace({});
    return log;
}
} // namespace

class ListModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Crosses ten steps with three models into thirty data rows. The expected signals don't depend
    // on the record type.
    void replace_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("emitted");
        struct Step
        {
            const char *name;
            QList<int> before, after;
            QStringList emitted;
        };
        // Rows are compared by position, and neighbouring changes join into one range: from
        // {0,1,2,3,4,5} to {0,7,8,3,9,5}, rows 1 and 2 give "changed 1-2" and row 4 stands alone.
        // Shrinking reports the removal before the changes, growing reports the changes before the
        // insertion. Going to or from an empty list is a reset, and "count" appears only when the
        // size differs.
        const QList<Step> steps{
            {"fills an empty list", {}, {0, 1, 2}, {"reset", "count"}},
            {"stays empty", {}, {}, {}},
            {"same rows", {0, 1, 2}, {0, 1, 2}, {}},
            {"shrinks", {0, 1, 2, 3, 4}, {0, 1, 2}, {"removed 3-4", "count"}},
            {"grows", {0, 1, 2}, {0, 1, 2, 3, 4}, {"inserted 3-4", "count"}},
            {"changes rows in the middle",
             {0, 1, 2, 3, 4, 5},
             {0, 7, 8, 3, 9, 5},
             {"changed 1-2", "changed 4-4"}},
            {"changes the last row", {0, 1, 2}, {0, 1, 9}, {"changed 2-2"}},
            {"changes and shrinks", {0, 1, 2, 3}, {7, 1}, {"removed 2-3", "changed 0-0", "count"}},
            {"changes and grows", {0, 1}, {0, 7, 8}, {"changed 1-1", "inserted 2-2", "count"}},
            {"empties", {0, 1, 2}, {}, {"reset", "count"}},
        };
        for (const char *model : {"doc history", "devices", "saved accounts"})
            for (const Step &s : steps)
                QTest::addRow("%s: %s", model, s.name)
                    << QString::fromLatin1(model) << s.before << s.after << s.emitted;
    }
    void replace()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        TestContext t;
        QStringList emitted;
        // The models the screens themselves hold, not copies of the template.
        if (model == "doc history") {
            // Made without a context, unlike the other two screens, and passed to `handContainer`
            // before its rows are used.
            DocHistoryScreenState screen;
            dorvexa::testing::handContainer(screen);
            emitted = replaceIn(*screen.rows(), before, after);
        } else if (model == "devices") {
            DevicesScreenState screen(t.ctx());
            emitted = replaceIn(*screen.devices(), before, after);
        } else {
            // Takes every other name, so a model added to `replace_data` needs its own branch or
            // it would quietly test the accounts again.
            LockScreenState screen(t.ctx());
            emitted = replaceIn(*screen.accounts(), before, after);
        }
        QTEST(emitted, "emitted");
    }

    void append()
    {
        RecordListModel<DeviceRow> model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&model, &RecordListModelBase::countChanged);
        // Appending nothing must emit nothing: three appends follow, counting this one, but both
        // spies expect two signals.
        model.append({});
        model.append(recordsOf<DeviceRow>({0, 1}));
        model.append(recordsOf<DeviceRow>({2}));
        QCOMPARE(model.items(), recordsOf<DeviceRow>({0, 1, 2}));
        QCOMPARE(inserted.size(), 2);
        // The signal carries parent, first and last, so this is the first row of the second
        // insertion: rows 0 and 1 were taken, the new one is row 2.
        QCOMPARE(inserted.at(1).at(1).toInt(), 2);
        QCOMPARE(counted.size(), 2);
    }

    // Search and sort on the client: the proxy follows the source through
    // every kind of replace, and a new rule re-runs over the same rows.
    void proxyFiltersAndSorts_data()
    {
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("same rows") << QList<int>{3, 8, 1, 6, 5} << QStringList{"d5", "d3", "d1"};
        QTest::newRow("shrinks") << QList<int>{3, 8, 1} << QStringList{"d3", "d1"};
        QTest::newRow("grows") << QList<int>{3, 8, 1, 6, 5, 9, 7}
                               << QStringList{"d9", "d7", "d5", "d3", "d1"};
        // Key 8 becomes 11 and enters the filter, while 1 becomes 4 and leaves it. 11 also shows
        // that keys sort as numbers: as text, "d11" would come after "d5" in descending order.
        QTest::newRow("changes rows in the middle")
            << QList<int>{3, 11, 4, 6, 5} << QStringList{"d11", "d5", "d3"};
        QTest::newRow("empties") << QList<int>{} << QStringList{};
    }
    void proxyFiltersAndSorts()
    {
        QFETCH(QList<int>, after);
        RecordListModel<DeviceRow> source;
        source.replace(recordsOf<DeviceRow>({3, 8, 1, 6, 5}));
        RecordProxyModel proxy;
        QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.count(), 5);

        // Odd keys only, highest first: the rules read the state's own rows.
        const auto key = [&source](int row) { return source.at(row).id.mid(1).toInt(); };
        // Created after the source is set, so it records only what the filter changes.
        QSignalSpy counted(&proxy, &RecordProxyModel::countChanged);
        proxy.setAccept([key](int row) { return key(row) % 2 == 1; });
        QCOMPARE(proxy.count(), 3);
        // Checks for at least one signal, not an exact number: the rejected keys 8 and 6 sit
        // apart, in rows 1 and 3, and may leave in separate steps.
        QVERIFY(!counted.isEmpty());
        proxy.setLess([key](int a, int b) { return key(a) < key(b); }, Qt::DescendingOrder);

        // Replaced with both rules in place, so the proxy has to filter and sort the new rows
        // without being told again.
        source.replace(recordsOf<DeviceRow>(after));
        QStringList shown;
        for (int row = 0; row < proxy.count(); ++row)
            shown << proxy.get(row).value<DeviceRow>().id;
        QTEST(shown, "shown");
        // When nothing is shown, `shown.value(0)` is an empty string, so the "empties" row expects
        // an empty value here instead of reading past the end.
        QCOMPARE(proxy.data(proxy.index(0, 0), proxy.roleNames().key("id")).toString(), shown.value(0));
        QVERIFY(!proxy.get(proxy.count()).isValid());

        // No rules: every row in the source's order.
        proxy.setAccept({});
        proxy.setLess({});
        QCOMPARE(proxy.count(), int(after.size()));
        for (int row = 0; row < proxy.count(); ++row)
            QCOMPARE(proxy.get(row).value<DeviceRow>(), source.at(row));
    }
};

QTEST_MAIN(ListModelsTest)
#include "test_list_models.moc"
