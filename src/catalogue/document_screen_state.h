#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>

struct WriteResult;

// The base of a goods document's editor (a receiving, an inventory, a
// stock-in or write-off, a supplier-order draft): the `changed` signal its
// properties share, `dirty`, and the leave guard as an option. A state that
// has a leave question is asked `unsaved()` when the page is about to
// close, and the question decides; without one the page closes freely.
class DocumentScreenState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool dirty READ dirty NOTIFY changed)
public:
    // What leaving with unsaved work asks. Without `saveText` it is a
    // yes/no question whose yes (`discardText`) leaves; with it, a third
    // answer saves (saveAndLeave()).
    struct LeaveQuestion
    {
        QString title;
        QString text;
        QString cancelText;
        QString discardText;
        QString saveText;
    };

    using ScreenState::ScreenState;

    // Something leaving would drop, while the page has not been let go.
    bool dirty() const { return !m_closed && unsaved(); }
    bool closed() const { return m_closed; }

    // The page's pop guard: true lets it close; otherwise the question is
    // asked and the page closes only when the user says so.
    Q_INVOKABLE bool tryLeave();

    // The number a save answered with, empty when it gave none.
    static QString savedNumber(const WriteResult &result);

Q_SIGNALS:
    void changed();

protected:
    // What leaving with unsaved work asks; none lets the page close freely.
    virtual std::optional<LeaveQuestion> leaveQuestion() const { return std::nullopt; }
    // What the document holds that is not saved.
    virtual bool unsaved() const { return false; }
    // The question's "save" answer.
    virtual void saveAndLeave() {}
    // The document was saved, deleted or let go: leaving asks no more.
    void markClosed();
    // The same, and the page closes.
    void closeDocument(const QVariant &result = {});

private:
    QCoro::Task<> askLeave();

    bool m_closed = false;
    bool m_asking = false;
};
