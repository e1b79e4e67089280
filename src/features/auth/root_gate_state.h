#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <optional>

class AppContext;
class AuthController;

// The state behind the home route: which sign-in screen the window shows, and
// the reset of per-account state when the signed-in user changes.
class RootGateState : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
public:
    explicit RootGateState(QQuickItem *parent = nullptr);

    QString key() const { return m_key; }

Q_SIGNALS:
    void keyChanged();

private:
    void authChanged();
    void userIdChanged(const std::optional<QString> &previous);
    void popToFirstAfterFrame();

    QPointer<AppContext> m_ctx;
    QPointer<AuthController> m_auth;
    QString m_key;
    std::optional<QString> m_userId;
};
