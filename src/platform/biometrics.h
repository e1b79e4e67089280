#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class AppContext;

// Local biometric authentication. The desktop builds have none that can be
// limited to biometrics alone, so this one reports it unavailable; a platform
// that has it replaces the service in the container.
class Biometrics : public QObject
{
    Q_OBJECT
public:
    explicit Biometrics(AppContext &ctx);

    virtual QCoro::Task<bool> isSupported();
    // Biometrics only, never the device PIN or password instead.
    virtual QCoro::Task<bool> authenticate(QString reason);
};
