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
    using EndpointFamily::EndpointFamily;

    // Rows waiting; DatabaseError reaches the caller.
    QCoro::Task<int> pendingCount();
    // Sends the queued sales oldest first and deletes each one the server
    // took. Every attempt carries the row's local id as "Idempotency-Key".
    // A row that records its account goes only with that account's token
    // (and waits while that account is not signed in here). A refusal that
    // sending again cannot change (a 4xx other than 401, 408 and 429) and a
    // payload that is not JSON park the row: kept and counted, no longer
    // sent. Any other refusal or a transport failure stops the pass. Returns
    // how many rows went. A reply that is not an object (UnreadableRecord)
    // and DatabaseError end the pass and reach the caller.
    //
    // `accepted` remembers sales the server took whose row could not be
    // deleted, so a later pass deletes them without sending them again.
    QCoro::Task<int> pushPending(std::shared_ptr<QSet<QString>> accepted = {});
};
