#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/reply.h"
#include "backoffice/shift_info.h"

#include <QCoroTask>

#include <optional>

// The open shift of the selected retail point.
class SessionEndpoints : public EndpointFamily<SessionEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    // The point's open shift, or none. Unlike the other reads, a transport
    // failure (ApiError) and a "data" that is not a shift (UnreadableRecord)
    // reach the caller.
    QCoro::Task<std::optional<ShiftInfo>> activeShift(QString pointId);
};

namespace replies {
// The open shift in "data", or none when "data" is absent or null; throws
// ApiError when no answer came and UnreadableRecord when "data" is no shift.
std::optional<ShiftInfo> activeShift(const Reply &reply);
} // namespace replies
