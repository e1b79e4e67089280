#pragma once

#include <QObject>

#include <optional>

class AppContext;

// Whether the app is online. There is no probe: the value is unknown until
// the event loop first turns, then true for good. Readers treat unknown as
// online too.
class Connectivity : public QObject
{
    Q_OBJECT
public:
    explicit Connectivity(AppContext &ctx);

    std::optional<bool> value() const { return m_value; }

Q_SIGNALS:
    void changed();

private:
    std::optional<bool> m_value;
};
