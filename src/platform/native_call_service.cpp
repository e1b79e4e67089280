/*
 * Keeps incoming-call requests in arrival order, repeats included, for requests() to return.
 */
#include "platform/native_call_service.h"

NativeCallService::NativeCallService(AppContext &) {}

NativeCallService::~NativeCallService() = default;

void NativeCallService::showIncomingCall(const NativeCallRequest &request)
{
    m_requests.append(request);
}
