#pragma once

#include <QObject>

class AppContext;

// The application's lifecycle in the terms the app reacts to. On a desktop
// the toolkit reports a window losing focus or being minimised as inactive.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    enum State { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(State)

    explicit AppLifecycle(AppContext &ctx);

    // Passes a state on to the listeners; the platform's changes arrive here.
    void report(State state);

Q_SIGNALS:
    void stateChanged(AppLifecycle::State state);
};
