#pragma once

#include <QByteArray>
#include <QUuid>
#include <array>
#include <cstring>

// The Idempotency-Key of one user action. Qt re-sends a write whose
// connection dropped after the server read it, and a user presses the button
// again after a time-out: both must reach the back office as the same action,
// so the key is made when the user confirms and kept while that action is
// tried again; a changed form or a new action takes a new one (`renew()`).
//
// Two idioms, one for each kind of action:
// - a write the user may press again (a form's save, a dialog's pay, a
//   delete asked to confirm) takes its key from the screen's RetryKey with
//   the typed request: `m_key.keyFor(request)`, then `m_key.settle(...)`;
// - an action that is one-shot by nature (a background job, a write whose
//   outcome the screen does not tell, a settings save that sets the same
//   values again) takes a fresh key, a default-made ActionKey.
//
// A default-made key is a fresh one. The value lives in a fixed array, so a
// key made as a default argument inside a co_await expression has no
// destructor for GCC 12 to run twice.
class ActionKey
{
public:
    static constexpr const char *kHeader = "Idempotency-Key";

    ActionKey()
    {
        const QByteArray v = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        std::memcpy(m_value.data(), v.constData(), m_value.size());
    }

    void renew() { *this = ActionKey(); }
    QByteArray value() const { return QByteArray(m_value.data(), qsizetype(m_value.size())); }

    friend bool operator==(const ActionKey &, const ActionKey &) = default;

private:
    std::array<char, 36> m_value{}; // the UUID's text form
};

// The key of an action the user may try again from the same sheet or form.
// It stays while an attempt repeats the last one that got no answer (a
// time-out, a lost connection) or one the server did but whose answer could
// not be read (a success status with a body of the wrong kind: a new key
// would do the write twice); another answer, or an attempt with other
// content, starts a new action. A refusal is an answer: the next press is a
// new action, not a replay of the refusal.
class RetryKey
{
public:
    // `content` tells one attempt from another (the request's body, the record's id).
    ActionKey forAttempt(const QByteArray &content)
    {
        if (content != m_content) {
            m_key.renew();
            m_content = content;
        }
        return m_key;
    }
    // A typed write names its own content (`QByteArray keyContent() const`,
    // usually its body as sent), so no caller pieces the content together.
    template <typename Request>
    ActionKey keyFor(const Request &request)
    {
        return forAttempt(request.keyContent());
    }
    // After the attempt: keep the key only when trying again is the same action.
    void settle(bool sameAction)
    {
        if (!sameAction) {
            m_key.renew();
            m_content.clear();
        }
    }
    // A write's result says itself whether a retry is the same action.
    template <typename Result>
        requires requires(const Result &r) { bool(r.keepsKey()); }
    void settle(const Result &result)
    {
        settle(bool(result.keepsKey()));
    }

private:
    ActionKey m_key;
    QByteArray m_content;
};
