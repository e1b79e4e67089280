#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One entry of a sale's audit history.
struct SaleAuditEntry
{
    Q_GADGET
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(QString userName MEMBER userName CONSTANT)
    Q_PROPERTY(QString details MEMBER details CONSTANT)
public:
    QString action; // "CREATE", "UPDATE", "RETURN", "DELETE" or another code
    QString userName;
    std::optional<QString> createdAt; // ISO-8601, as the server wrote it
    QString details;

    static std::optional<SaleAuditEntry> fromJson(const QJsonObject &json);
    bool operator==(const SaleAuditEntry &) const = default;
};
Q_DECLARE_METATYPE(SaleAuditEntry)
