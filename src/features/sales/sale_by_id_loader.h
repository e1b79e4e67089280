#pragma once

#include "ui/alive_guard.h"
#include "ui/engine_made.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class SaleActions;

// The loader inside the sale spinner that other areas open by route
// (Routes::SaleById): it reads the sale, closes its spinner and shows the
// sale sheet, or says the sale did not load. The sheet's actions live as a
// child of `owner` (the opening page's state), so they end with the opener,
// as every list of sales keeps its own; a change of the sale calls the
// owner's saleChanged() when it has one.
class SaleByIdLoader : public EngineMade
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString saleId MEMBER m_saleId)
    Q_PROPERTY(bool canEdit MEMBER m_canEdit)
    Q_PROPERTY(QObject *owner MEMBER m_owner)
    Q_PROPERTY(QObject *dialog MEMBER m_dialog)
public:
    using EngineMade::EngineMade;
    ~SaleByIdLoader() override;

private:
    void started() override;
    QCoro::Task<> load();
    void closeSpinner();

    QString m_saleId;
    bool m_canEdit = false;
    QPointer<QObject> m_owner;
    QPointer<QObject> m_dialog;
    AliveGuard m_alive;
};
