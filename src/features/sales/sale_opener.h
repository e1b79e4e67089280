#pragma once

#include "ui/engine_made.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

class SaleActions;

// The sale sheet for screens of other areas: a page makes one through the
// route table (Routes::SaleOpener) and keeps it as long as it lives, so the
// sheet's actions end with the page. saleChanged() comes after the sheet
// voided, edited or returned the sale.
class SaleActionsOpener : public EngineMade
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit SaleActionsOpener(QObject *parent = nullptr);
    ~SaleActionsOpener() override;

    // Loads the sale behind a spinner and shows its sheet; returning,
    // editing and voiding only when `canEdit`.
    Q_INVOKABLE void open(const QString &saleId, bool canEdit);

Q_SIGNALS:
    void saleChanged();

private:
    SaleActions *m_actions = nullptr;
};
