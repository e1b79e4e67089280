#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class AppContext;
class Latch;

// The device's one saved carts value ("cart_state"). Writes run one at a
// time in the order asked; a write asked while another runs waits, and only
// the newest waiting text is written, so an older state never lands over a
// newer one. A read waits for the writes asked before it. Not per account:
// it outlives the carts controller, whose last write must still land.
class CartStore : public QObject
{
    Q_OBJECT
public:
    static constexpr auto kKey = "cart_state";

    explicit CartStore(AppContext &ctx);
    ~CartStore() override;

    // Starts writing `text` without waiting; store failures are dropped.
    void save(QString text);
    // The saved text, empty when none; store failures are thrown.
    QCoro::Task<QString> load();

private:
    QCoro::Task<> drain();

    AppContext &m_ctx;
    std::optional<QString> m_waiting;
    bool m_writing = false;
    std::shared_ptr<Latch> m_idle;
};
