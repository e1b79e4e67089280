/*
 * Keeps a document page from closing over unsaved work: tryLeave() answers at once, while
 * askLeave() carries on as a coroutine and closes the page later if the user agrees. m_closed
 * turns dirty() off for good, and m_asking stops a second dialog from opening over the first.
 */
#include "catalogue/document_screen_state.h"

#include "backoffice/reply.h"
#include "core/app_context.h"
#include "core/dialogs.h"

bool DocumentScreenState::tryLeave()
{
    if (!leaveQuestion() || !dirty())
        return true;
    askLeave();
    return false;
}

QString DocumentScreenState::savedNumber(const WriteResult &result)
{
    // An answer without a number gives an empty text rather than "0".
    const QVariant number = result.values.value(QStringLiteral("number"));
    return number.isValid() ? QString::number(number.toLongLong()) : QString();
}

void DocumentScreenState::markClosed()
{
    m_closed = true;
    Q_EMIT changed();
}

void DocumentScreenState::closeDocument(const QVariant &result)
{
    // Marked first, so a guard asked while the page closes finds dirty() false.
    markClosed();
    closeOwnPage(result);
}

QCoro::Task<> DocumentScreenState::askLeave()
{
    const std::optional<LeaveQuestion> question = leaveQuestion();
    if (m_asking || !question)
        co_return;
    m_asking = true;
    const auto alive = this->alive();
    const LeaveQuestion q = *question;
    Dialogs &dialogs = ctx().get<Dialogs>();
    if (q.saveText.isEmpty()) {
        const bool leave = co_await dialogs.confirm(q.title, q.text, q.discardText, q.cancelText, true);
        // The state may have been destroyed while the dialog was open, so no member is touched
        // before this test.
        if (!alive)
            co_return;
        m_asking = false;
        if (leave)
            closeDocument();
        co_return;
    }
    const Dialogs::Answer answer =
        co_await dialogs.ask3(q.title, q.text, q.cancelText, q.discardText, q.saveText);
    if (!alive)
        co_return;
    m_asking = false;
    if (answer == Dialogs::Answer::Confirm)
        saveAndLeave();
    else if (answer == Dialogs::Answer::Second)
        closeDocument();
}
