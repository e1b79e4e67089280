#pragma once

#include "backoffice/endpoint_family.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <memory>

// The queue of sales recorded offline: counted, and sent oldest first.
class PendingSales : public EndpointFamily<PendingSales>
{
public:
    // Rows waiting; DatabaseError reaches the caller.
    QCoro::Task<int> pendingCount();
    // Sends the queued sales oldest first and deletes each one the server
    // took; stops at the first refusal or transport failure, so a refused
    // row holds back the later ones. Returns how many rows went. A payload
    // that is not JSON or a reply that is not an object (UnreadableRecord)
    // and DatabaseError end the pass and reach the caller.
    //
    // `accepted` remembers sales the server took whose row could not be
    // deleted, so a later pass deletes them without sending them again.
    QCoro::Task<int> pushPending(std::shared_ptr<QSet<QString>> accepted = {});
};
