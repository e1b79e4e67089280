#pragma once

#include "backoffice/pos_session.h"

#include <QCoroQmlTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;
class PosSessionController;

// QML's view of the selected point: always the controller that the container
// holds now, also after the container rebuilt it (on a change of user).
class PosSessionSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PosSession)
    QML_SINGLETON
    Q_PROPERTY(PosSession session READ session NOTIFY sessionChanged)
public:
    explicit PosSessionSingleton(AppContext &ctx);
    static PosSessionSingleton *create(QQmlEngine *, QJSEngine *);

    PosSession session();

    // Resolves to false when the saved point could not be removed.
    Q_INVOKABLE QCoro::QmlTask changePoint();
    Q_INVOKABLE void clearShift();

Q_SIGNALS:
    void sessionChanged();

private:
    PosSessionController &controller();

    AppContext &m_ctx;
    QPointer<PosSessionController> m_attached;
};
