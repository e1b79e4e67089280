#pragma once

#include "core/snackbar.h"

#include <QStringList>

// Tests read what the snack bar said from its history, never from the bar
// itself: on a loaded machine a message may have timed out, or given way to
// the next, before the test looks.
inline QString lastSnack(const Snackbar &bar)
{
    const QStringList said = bar.history();
    return said.isEmpty() ? QString() : said.last();
}
