#pragma once

#include "backoffice/endpoint_family.h"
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
