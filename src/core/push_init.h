#pragma once

#include <QCoroTask>

// Push messaging set-up. This build receives no pushes, so it only keeps the
// start-up order in place.
QCoro::Task<> initFirebase();
