#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// The media stack for the chat's QML: a voice message's player is made
// only once the stack has started off the UI thread (MediaModule::start()),
// so the first playback does not start GStreamer on the UI thread.
class ChatMediaStackQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MediaStack)
    QML_SINGLETON
    // The start has ended, with or without a media module.
    Q_PROPERTY(bool started READ started NOTIFY startedChanged)
public:
    using QObject::QObject;

    bool started() const;
    // Starts the stack where it has not started; startedChanged once it has.
    Q_INVOKABLE void start() { starting(); }

Q_SIGNALS:
    void startedChanged();

private:
    QCoro::Task<> starting();

    bool m_ended = false;
};
