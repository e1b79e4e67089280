/*
 * Answers from the cached member, then from the store, and otherwise makes a UUID and stores it.
 */
#include "core/device_info.h"

#include "core/secure_store.h"

#include <QUuid>

DeviceInfo::DeviceInfo(SecureStore &store)
    : m_store(store)
{
}

QCoro::Task<QString> DeviceInfo::id()
{
    if (!m_id.isEmpty())
        co_return QString(m_id); // a copy: QCoro 0.8 moves from lvalues given to co_return
    QString id = co_await m_store.readString(QStringLiteral("deviceId"));
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        co_await m_store.writeString(QStringLiteral("deviceId"), id);
    }
    // Cached after the write, so an exception thrown there leaves m_id empty.
    m_id = id;
    co_return id;
}
