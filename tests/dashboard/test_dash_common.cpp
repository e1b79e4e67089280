/*
 * Checks, role by role, which of two rights dashScopeOf grants: seeing everyone's figures and
 * changing data.
 */
#include "features/dashboard/dash_common.h"

#include <QtTest>

class DashCommonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scopeFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canSeeAll");
        QTest::addColumn<bool>("canModify");
        // An empty role gets the same scope as an unknown one: it may modify but not see all.
        QTest::newRow("no user or role") << QString() << false << true;
        QTest::newRow("OWNER") << "OWNER" << true << true;
        QTest::newRow("ADMIN") << "ADMIN" << true << true;
        QTest::newRow("MANAGER") << "MANAGER" << false << true;
        QTest::newRow("CASHIER") << "CASHIER" << false << true;
        QTest::newRow("VIEWER") << "VIEWER" << false << false;
        // Roles match exactly, with no change of case and no trimming. An unknown "viewer"
        // therefore falls back to the general scope and may modify, which "VIEWER" may not.
        QTest::newRow("lower-case admin is unknown") << "admin" << false << true;
        QTest::newRow("lower-case viewer is unknown") << "viewer" << false << true;
        QTest::newRow("padded OWNER is unknown") << " OWNER" << false << true;
    }
    void scopeFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, canSeeAll);
        QFETCH(bool, canModify);
        const DashScope scope = dashScopeOf(role);
        QCOMPARE(scope.canSeeAll, canSeeAll);
        QCOMPARE(scope.canModify, canModify);
    }
};

QTEST_GUILESS_MAIN(DashCommonTest)
#include "test_dash_common.moc"
