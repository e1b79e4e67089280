#pragma once

#include <QCoroTask>
#include <QObject>

// A one-way gate that coroutines wait on. Shared by the waiters, so it
// outlives the object that opens it.
class Latch : public QObject
{
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open();
    // Opens on the next turn of the event loop, for an owner in its destructor.
    static void openLater(const std::shared_ptr<Latch> &latch);
    static QCoro::Task<> wait(std::shared_ptr<Latch> latch);

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};
