#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The one clock text of the chat's media and recordings, for QML.
class ChatClockQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ChatClock)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Minutes within the hour and two-digit seconds ("1:15").
    Q_INVOKABLE static QString text(double ms);
};
