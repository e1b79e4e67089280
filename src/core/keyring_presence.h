#pragma once

#include <QCoroTask>
#include <chrono>

// Whether this computer has a credential store at all: what tells "there is
// none here" from "it is locked or did not answer" when QtKeychain fails.
// Windows and macOS always have theirs. Elsewhere QtKeychain reaches a
// Secret Service or KWallet over the session bus: no session bus, or a bus
// on which none of them runs and none can be started, is no store. A bus
// that does not say within `limit` counts as having one: it may be a store
// that is only slow. Asked off the UI thread.
QCoro::Task<bool> credentialStorePresent(std::chrono::milliseconds limit);

// Whether the Secret Service on the session bus holds a locked keyring. An
// entry inside one reads as missing when its unlock prompt is refused or
// cannot be shown, so a key "not found" may only be locked away. False on
// Windows and macOS, and when the bus does not say within `limit`.
QCoro::Task<bool> credentialStoreLocked(std::chrono::milliseconds limit);
