#pragma once

#include <QObject>

class AppContext;

// Vibration of the device. A desktop has none, so this form does nothing;
// tests count the impacts in its place.
class Haptics : public QObject
{
    Q_OBJECT
public:
    explicit Haptics(AppContext &ctx);
    ~Haptics() override;

    virtual void heavyImpact();
};
