/*
 * Reports online through a zero timer, so listeners can connect first.
 */
#include "backoffice/connectivity.h"

#include <QTimer>

Connectivity::Connectivity(AppContext &)
{
    QTimer::singleShot(0, this, [this] {
        m_value = true;
        Q_EMIT changed();
    });
}
