#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <optional>

// One device signed in to the account.
struct SignedInDevice
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString platform MEMBER platform CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)
public:
    QString id; // sent back to sign the device out
    std::optional<QString> name;
    QString platform;
    bool current = false;              // the device that asked
    std::optional<QString> lastSeenAt; // ISO-8601, as the server wrote it

    // None when "id" is missing.
    static std::optional<SignedInDevice> fromJson(const QJsonObject &json);
    bool operator==(const SignedInDevice &) const = default;
};
Q_DECLARE_METATYPE(SignedInDevice)
