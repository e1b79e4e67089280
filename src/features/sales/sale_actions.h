#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/sale.h"
#include "print/receipt_document.h"
#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class AppContext;
class ReturnLines;

// Opens one sale in its sheet and runs what the sheet offers: printing,
// return, edit and void. Every list of sales keeps one as a child, so it
// lives exactly as long as the opener: an answer arriving after the opener
// has gone does nothing. From C++ the opener passes a callback; from QML it
// listens to saleChanged().
class SaleActions : public QObject
{
    Q_OBJECT
public:
    using OnChanged = std::function<void()>;

    explicit SaleActions(AppContext &ctx, QObject *parent = nullptr);
    ~SaleActions() override;

    static QUrl sheetUrl();
    static QUrl returnSheetUrl();
    static QUrl loadingUrl();

    // Loads the sale behind a spinner and shows its sheet; done once the
    // sheet is shown or the failure reported.
    QCoro::Task<> openById(QString saleId, bool canEdit, OnChanged onChanged = {});
    // Shows the sheet of a sale already loaded; does not wait for it.
    void openSheet(Sale sale, bool canEdit, OnChanged onChanged = {});

    // From QML openers; saleChanged() stands for the callback.
    Q_INVOKABLE void open(const QString &saleId, bool canEdit);

    // The sheet's buttons, with the sale the sheet was opened with.
    Q_INVOKABLE void print(const QVariant &sale);
    Q_INVOKABLE void returnSale(const QVariant &sale);
    Q_INVOKABLE void edit(const QVariant &sale);
    Q_INVOKABLE void remove(const QString &saleId) { voidSale(saleId); }

    QCoro::Task<> printSale(Sale sale);
    QCoro::Task<> returnDialog(Sale sale);
    QCoro::Task<> voidSale(QString saleId);
    QCoro::Task<> editSale(Sale sale);

    // The receipt of a sale, with the selected point and the signed-in user
    // standing in for a missing point and seller.
    ReceiptData toReceipt(const Sale &sale) const;

    bool sheetOpen() const { return m_sheetOpen; }

Q_SIGNALS:
    void saleChanged();

private:
    QCoro::Task<> showSheet(QVariantMap properties);
    // After a change: the sheet closes, the text shows, the opener reloads.
    void finishChange(const QString &text);
    void snack(const QString &text);

    AppContext &m_ctx;
    OnChanged m_onChanged;
    bool m_sheetOpen = false;
    quint64 m_sheetGeneration = 0;
    RetryKey m_printKey;
    RetryKey m_returnKey;
    RetryKey m_voidKey;
    AliveGuard m_alive;
};
