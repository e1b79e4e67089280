#pragma once

#include <QQuickItem>
#include <QStringList>
#include <QtGlobal>

// Collects every warning and error message while alive, so QML tests can
// fail on any of them. Messages still reach the previous handler.
class QmlWarnings
{
public:
    QmlWarnings()
        : m_previous(qInstallMessageHandler(&QmlWarnings::handle))
    {
        current() = this;
    }
    ~QmlWarnings()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    QStringList messages;

private:
    static QmlWarnings *&current()
    {
        static QmlWarnings *instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        QmlWarnings *self = current();
        if (self && type != QtDebugMsg && type != QtInfoMsg)
            self->messages.append(message);
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    QtMessageHandler m_previous;
};

// Finds an item by objectName in the item tree; items made by repeaters and
// loaders are not QObject children of the window, so findChild misses them.
inline QQuickItem *findItem(QQuickItem *from, const QString &name)
{
    if (!from)
        return nullptr;
    if (from->objectName() == name)
        return from;
    const auto children = from->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}
