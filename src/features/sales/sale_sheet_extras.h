#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

class AppContext;

// What the sale sheet asks for once it is built: the organisation's main
// legal entity and the sale's audit history. Either stays empty on failure.
class SaleSheetExtras : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString saleId MEMBER m_saleId)
    Q_PROPERTY(QString organisation READ organisation NOTIFY changed)
    // {text, details, tone, icon} per entry, in the server's order.
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)
public:
    explicit SaleSheetExtras(QObject *parent = nullptr);
    ~SaleSheetExtras() override;

    QString organisation() const { return m_organisation; }
    QVariantList history() const { return m_history; }

Q_SIGNALS:
    void changed();

private:
    void started() override;
    QCoro::Task<> loadOrganisation();
    QCoro::Task<> loadHistory();

    QString m_saleId;
    QString m_organisation;
    QVariantList m_history;
};
