/*
 * Finishes at once, so a caller awaiting it goes straight on.
 */
#include "core/push_init.h"

QCoro::Task<> initFirebase()
{
    co_return;
}
