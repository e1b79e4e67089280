#pragma once

#include <QDateTime>

// "Now" for code whose result depends on the date; tests inject a fixed one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at)
        : at(std::move(at))
    {
    }
    QDateTime now() const override { return at; }
    QDateTime at;
};
