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
    // Made by a page: the container comes from the page's engine.
    explicit RootGateState(QQuickItem *parent = nullptr);
    explicit RootGateState(AppContext &ctx, QQuickItem *parent = nullptr);

    void classBegin() override;

    QString key() const { return m_key; }

Q_SIGNALS:
    void keyChanged();

private:
    void use(AppContext *ctx);
    void authChanged();
    void userIdChanged(const std::optional<QString> &previous);
    void popToFirstAfterFrame();

    QPointer<AppContext> m_ctx;
    QPointer<AuthController> m_auth;
    QString m_key;
    std::optional<QString> m_userId;
};
