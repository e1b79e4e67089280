#pragma once

#include "table.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

// The one organisation of the demo back office, held in memory. Reads answer
// from it and writes change it; nothing is written back to the fixtures.
class Organisation
{
public:
    // The shops keep Tashkent time (UTC+5, no daylight saving).
    static constexpr qint64 kTashkentSecs = 5 * 3600;

    // Reads "organisation.json", "products.json" and "documents.json" from a
    // folder (a resource path works too). Relative times in the fixtures
    // ("@now-90", "@-3 14:30", "@-3") are anchored at `now`.
    bool load(const QString &dir, const QDateTime &now, QString *error);
    // Adds generated products until the catalogue holds `total`, so long
    // lists can be tried; the fixture's own products stay as they are.
    void growCatalogue(int total);

    // Accounts the launcher prints, marked "printed" in the fixture.
    struct DemoAccount
    {
        QString role;
        QString email;
        QString password;
    };
    QList<DemoAccount> printedAccounts;

    QJsonObject settings; // the organisation itself and its settings
    Table users, groups, products, warehouses, legalEntities, retailPoints, shifts, cashAccounts, currencies,
        counterparties, sales, returns, receivings, payments, stockOps, inventories, supplierOrders, cashOps,
        expenses, tasks, notifications, devices, printJobs, salaryPayments, workSessions, audit, orders,
        invoices, transfers;
    // The chat: channels with their member ids, and messages with who read
    // them and who reacted with what.
    Table chatChannels, chatMessages;
    // Messages held back until their time or until a recipient is online.
    Table chatScheduled;

    // Stock by warehouse and product.
    double stock(const QString &warehouseId, const QString &productId) const;
    double totalStock(const QString &productId) const;
    void addStock(const QString &warehouseId, const QString &productId, double delta);
    void setStock(const QString &warehouseId, const QString &productId, double quantity);
    QHash<QString, double> stockByWarehouse(const QString &productId) const;

    QString newId(const QString &prefix);
    // Tests set the clock; otherwise it is the system's.
    std::function<QDateTime()> clock;
    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTimeUtc(); }
    static QString iso(const QDateTime &t);
    QString nowIso() const { return iso(now()); }

    // Sign-in: passwords are kept only as salted hashes.
    bool checkPassword(const QJsonObject &user, const QString &password) const;
    void setPassword(const QString &userId, const QString &password);
    std::optional<QJsonObject> userByEmail(const QString &email) const;
    std::optional<QJsonObject> userByPhone(const QString &phone) const;
    // A session not used for this long ends.
    static constexpr qint64 kSessionIdleSecs = 24 * 3600;
    QString issueToken(const QString &userId);
    // The user of a live session; each use keeps it alive.
    std::optional<QString> userForToken(const QString &token);
    // The user's "lastSeenAt" becomes now: every signed request counts.
    void markSeen(const QString &userId);
    // Sessions are numbered in the order they began.
    qint64 sessionNumber(const QString &token) const;
    qint64 lastSessionNumber() const { return m_sessionCount; }

    // One-time codes sent "by SMS": the demo answers every request with this code.
    static QString demoSmsCode() { return QStringLiteral("777777"); }
    void markSmsSent(const QString &phone);
    bool smsPending(const QString &phone) const;
    void clearSms(const QString &phone);

    // Devices removed by their owner stay revoked for the sessions that
    // existed at that moment: the value is the last session number then.
    QHash<QString, qint64> revokedDevices; // key: userId + '/' + deviceId

    static QString digits(const QString &phone);

private:
    void completeDocuments();
    // A seeded arrival of today later than the start reads as the start.
    void keepArrivalsPast();

    struct Session
    {
        QString userId;
        qint64 number;
        QDateTime lastUse;
    };
    QHash<QString, QHash<QString, double>> m_stock; // warehouse -> product -> quantity
    QHash<QString, Session> m_sessions;
    qint64 m_sessionCount = 0;
    QHash<QString, QDateTime> m_smsSent;
    QHash<QString, int> m_idCounters;
};
