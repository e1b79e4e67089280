/*
 * Drives the employees and attendance pages in a real window against the demo back office, once
 * for each theme row. A run signs in, sets the theme, opens the window, then takes each page in
 * turn: push its route, wait for the screen to report ready, open a dialog, take a picture and pop
 * back. Waits are bounded by DemoFixture::kWaitMs. The last check needs the window's warning list
 * to be empty, so a QML warning from either page fails the run.
 */
#include "../demo/demo_fixture.h"
#include "app_window.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "features/attendance/attendance_screen_state.h"
#include "features/employees/employees_screen_state.h"

#include <QQuickItem>
#include <QtTest>

namespace {
// Reads the C++ state behind a page from its "screenState" property. The result is null when the
// page is not found or the property holds another type, so callers check it before use.
template <typename State> State *stateOf(AppWindow &w, const char *page)
{
    QQuickItem *item = w.find(QString::fromLatin1(page));
    return item ? item->property("screenState").value<State *>() : nullptr;
}
} // namespace

// The staff pages against the demo back office, signed in as its owner, in
// the light and dark looks; with DORVEXA_SCREENSHOTS set, pictures of each
// with its dialog open.
class StaffDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pages_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void pages()
    {
        QFETCH(QString, theme);
        DemoFixture d;
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        await(d.app->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(w.window);
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = d.app->get<Navigator>();

        auto employees = nav.push(Routes::url(Routes::Employees));
        QTRY_VERIFY_WITH_TIMEOUT(w.find("employeesScreen"), DemoFixture::kWaitMs);
        auto *staff = stateOf<EmployeesScreenState>(w, "employeesScreen");
        QVERIFY(staff);
        QTRY_VERIFY_WITH_TIMEOUT(staff->status() == QLatin1String("ready"), DemoFixture::kWaitMs);
        // The signed-in owner has just been seen.
        QCOMPARE(staff->employeeRows().at(0).seenLine, QString("🟢 Online"));
        // Finds the first row that is not an owner: with the owner in row 0 and staff after it,
        // this gives 1, and later rows no longer change it. -1 means there was none.
        int cashier = -1;
        for (int i = 0; i < staff->employeeRows().rowCount(); ++i)
            if (!staff->employeeRows().at(i).owner && cashier < 0)
                cashier = i;
        QVERIFY(cashier >= 0);
        staff->edit(cashier);
        QTRY_VERIFY_WITH_TIMEOUT(w.find("employeeEditDialog"), DemoFixture::kWaitMs);
        QVERIFY(nextFrame(w.window));
        saveScreenshot(w.window, "employees-edit-" + theme);
        // The first pop takes the dialog off, the second the page under it.
        nav.pop();
        nav.pop();

        auto attendance = nav.push(Routes::url(Routes::Attendance));
        QTRY_VERIFY_WITH_TIMEOUT(w.find("attendanceScreen"), DemoFixture::kWaitMs);
        auto *days = stateOf<AttendanceScreenState>(w, "attendanceScreen");
        QVERIFY(days);
        QTRY_VERIFY_WITH_TIMEOUT(days->status() == QLatin1String("ready"), DemoFixture::kWaitMs);
        // A typed "08:30" comes back as that day's 08:30.
        auto saving = days->editSession(0);
        // The edit is still pending here: it goes on once the dialog is popped with a result, so
        // it is awaited after that pop.
        QTRY_VERIFY_WITH_TIMEOUT(w.find("workSessionDialog"), DemoFixture::kWaitMs);
        // The map is the dialog's answer. An empty checkOut leaves the day open, which the row
        // then shows as a dash with atWork true.
        nav.pop(QVariantMap{{"checkIn", "08:30"}, {"checkOut", ""}});
        await(std::move(saving));
        QTRY_VERIFY_WITH_TIMEOUT(!days->loading() && days->attendanceRows().at(0).checkIn == "08:30",
                                 DemoFixture::kWaitMs);
        QCOMPARE(days->attendanceRows().at(0).checkOut, QString("—"));
        QVERIFY(days->attendanceRows().at(0).atWork);

        days->openGeoSettings();
        QTRY_VERIFY_WITH_TIMEOUT(w.find("geoSettingsDialog"), DemoFixture::kWaitMs);
        QVERIFY(nextFrame(w.window));
        saveScreenshot(w.window, "attendance-geo-" + theme);
        nav.pop();
        nav.pop();
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }
};

QTEST_MAIN(StaffDemoTest)
#include "test_staff_demo.moc"
