/*
 * Carries the two answers of a ringing call to the page layer. Accepting gathers the call's fields
 * into a record and passes it on with the app context, while declining just closes the dialog. The
 * RTC engine is prepared as soon as the dialog starts.
 */
#include "features/calls/ringing_dialog_state.h"

#include "core/app_context.h"
#include "features/calls/call_start.h"
#include "rtc/rtc_engine.h"

RingingDialogState::RingingDialogState(QObject *parent)
    : ScreenState(parent)
{
    setLoading(false);
}

RingingDialogState::RingingDialogState(AppContext &ctx, QObject *parent)
    : ScreenState(ctx, parent)
{
    setLoading(false);
}

void RingingDialogState::started()
{
    ctx().get<RtcEngine>().prepare();
}

QString RingingDialogState::line() const
{
    return m_callerName + QStringLiteral(" qo'ng'iroq qilmoqda...");
}

void RingingDialogState::accept()
{
    IncomingCall call;
    call.messageId = m_messageId;
    call.channelId = m_channelId;
    call.callerName = m_callerName;
    call.title = m_title;
    call.callId = m_callId;
    call.isGroup = m_isGroup;
    // The context and the fields are taken before the close, so starting the call needs nothing
    // from this dialog.
    AppContext &app = ctx();
    closeOwnPage();
    // Runs on its own: this dialog goes once it has closed, the call page
    // lives in the container's navigator.
    acceptIncomingCall(app, std::move(call));
}

void RingingDialogState::decline()
{
    closeOwnPage();
}
