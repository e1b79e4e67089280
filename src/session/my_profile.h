#pragma once

#include "backoffice/records/user_profile.h"
#include "ui/engine_made.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantMap>
#include <optional>

class AppContext;

// The signed-in user's profile from the server, shared by the screens that
// show the avatar. It is loaded when the first screen watches it, dropped
// when the last one stops, and loaded again on invalidate().
class MyProfile : public QObject
{
    Q_OBJECT
public:
    explicit MyProfile(AppContext &ctx);

    bool loading() const { return m_loading; }
    // None while loading for the first time and when the read failed.
    const std::optional<UserProfile> &value() const { return m_value; }

    void watch();
    void unwatch();
    // Reads the profile again; the value shown so far stays until it arrives.
    void invalidate();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> load();

    AppContext &m_ctx;
    int m_watchers = 0;
    bool m_loading = false;
    std::optional<UserProfile> m_value;
    // Bumped on every load and disposal; an older answer is dropped.
    quint64 m_generation = 0;
};

// A screen's view of MyProfile: watching starts with the item and ends with it.
class MyProfileWatch : public EngineMade
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(UserProfile profile READ profile NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
public:
    explicit MyProfileWatch(QObject *parent = nullptr);
    ~MyProfileWatch() override;

    bool loading() const;
    bool hasData() const;
    UserProfile profile() const;
    // The "avatarUrl" text of a loaded profile, else empty.
    QString avatarUrl() const;

    Q_INVOKABLE void invalidate();
    // Opens the page at `page` (a url) and reads the profile again once it
    // has closed, so a changed avatar shows up.
    Q_INVOKABLE void openThenReload(const QVariant &page);

Q_SIGNALS:
    void changed();

private:
    void started() override;
    QCoro::Task<> openPage(QVariant page);

    QPointer<MyProfile> m_profile;
};
