/*
 * Checks, through tables of role codes, what the roles functions grant and how they name each
 * role, including codes they do not know.
 */
#include "session/roles.h"

#include <QtTest>

class RolesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Codes match exactly, without trimming or case folding. An unknown code falls back to the
    // same scope as no role: it does not see everything but may modify.
    void scopeFollowsTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("canSeeAll");
        QTest::addColumn<bool>("canModify");
        QTest::newRow("no user or role") << QString() << false << true;
        QTest::newRow("OWNER") << "OWNER" << true << true;
        QTest::newRow("ADMIN") << "ADMIN" << true << true;
        QTest::newRow("MANAGER") << "MANAGER" << false << true;
        QTest::newRow("CASHIER") << "CASHIER" << false << true;
        // VIEWER is the one role here that may not modify, so a misspelt "viewer" gets more rights
        // than the real one.
        QTest::newRow("VIEWER") << "VIEWER" << false << false;
        QTest::newRow("lower-case admin is unknown") << "admin" << false << true;
        QTest::newRow("lower-case viewer is unknown") << "viewer" << false << true;
        QTest::newRow("padded OWNER is unknown") << " OWNER" << false << true;
    }
    void scopeFollowsTheRole()
    {
        QFETCH(QString, role);
        QFETCH(bool, canSeeAll);
        QFETCH(bool, canModify);
        const RoleScope scope = roles::scopeOf(role);
        QCOMPARE(scope.canSeeAll, canSeeAll);
        QCOMPARE(scope.canModify, canModify);
    }

    // Managing staff is for OWNER and ADMIN; MANAGER is refused in spite of its name.
    void labelsAndStaffRights_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("managesStaff");
        QTest::newRow("OWNER") << "OWNER" << "Egasi" << true;
        QTest::newRow("ADMIN") << "ADMIN" << "Administrator" << true;
        QTest::newRow("MANAGER") << "MANAGER" << "Menejer" << false;
        QTest::newRow("VIEWER") << "VIEWER" << "Kuzatuvchi" << false;
        QTest::newRow("CASHIER") << "CASHIER" << "Kassir" << false;
        // An unknown code is its own label and gives no staff rights.
        QTest::newRow("unknown stays as sent") << "admin" << "admin" << false;
    }
    void labelsAndStaffRights()
    {
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(bool, managesStaff);
        QCOMPARE(roles::label(code), label);
        QCOMPARE(roles::managesStaff(code), managesStaff);
    }
};

// No window is needed, so a core application is enough.
QTEST_GUILESS_MAIN(RolesTest)
#include "test_roles.moc"
