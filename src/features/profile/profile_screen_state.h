#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

// The profile page: the signed-in user's name, phone and position with their
// saving, the avatar picture and the password change. Messages go to the
// snack bar, and only while the page is there.
class ProfileScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
    Q_PROPERTY(QString position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
public:
    static constexpr int kImageQuality = 80;
    static constexpr int kImageMaxWidth = 800;

    // Made by a page: the container comes from the page's engine.
    using ScreenState::ScreenState;
    ~ProfileScreenState() override { endAlive(); }

    QString name() const { return m_name; }
    void setName(const QString &v);
    QString phone() const { return m_phone; }
    void setPhone(const QString &v);
    QString position() const { return m_position; }
    void setPosition(const QString &v);
    QString avatarUrl() const { return m_avatarUrl; }
    QString email() const { return m_email; }
    QString role() const { return m_role; }
    bool saving() const { return m_saving; }
    bool uploading() const { return m_uploading; }

    // Gestures of the page; each starts the task of the same name.
    Q_INVOKABLE void load() { loadTask(); }
    void retry() override { load(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void changeAvatar() { changeAvatarTask(); }
    Q_INVOKABLE void changePassword() { changePasswordTask(); }

    QCoro::Task<> loadTask();
    QCoro::Task<> saveTask();
    // Asks for the source in a sheet, picks, uploads.
    QCoro::Task<> changeAvatarTask();
    // Asks for both passwords in a dialog, then sends them as typed.
    QCoro::Task<> changePasswordTask();

Q_SIGNALS:
    void changed();
    // The form was filled from the server (or stayed empty).
    void loaded();

protected:
    void started() override { load(); }

private:
    void set(QString &field, const QString &v);

    QString m_name;
    QString m_phone;
    QString m_position;
    QString m_avatarUrl;
    QString m_email;
    QString m_role;
    bool m_saving = false;
    bool m_uploading = false;
};
