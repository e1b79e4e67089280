/*
 * Meets callers of the vibration service with an overridable empty body.
 */
#include "platform/haptics.h"

Haptics::Haptics(AppContext &) {}

Haptics::~Haptics() = default;

void Haptics::heavyImpact() {}
