#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/currency_rate.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>

// One currency as its row shows it.
struct CurrencyRow
{
    Q_GADGET
    QML_VALUE_TYPE(currencyRow)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString badge MEMBER badge CONSTANT)
    Q_PROPERTY(bool isBase MEMBER isBase CONSTANT)
public:
    QString title;    // "code · name"
    QString subtitle; // "Asosiy valyuta" or "1 USD = 12,650 so'm"
    QString badge;    // the symbol, else the code's first letter, else "?"
    bool isBase = false;

    static CurrencyRow of(const CurrencyRate &c);
    friend bool operator==(const CurrencyRow &, const CurrencyRow &) = default;
};
Q_DECLARE_METATYPE(CurrencyRow)

namespace currencies {
// A rate as the edit box starts with it: 12650, 12650.05.
QString plainRate(double rate);
QUrl rateDialog();
} // namespace currencies

// The currencies with their rates in so'm; every rate but the base one can
// be changed.
class CurrenciesScreenState : public ListScreenState<CurrencyRow>
{
    Q_OBJECT
    QML_ELEMENT
public:
    static inline const QString kBaseFixed = QStringLiteral("Asosiy valyuta kursi 1 — o'zgartirilmaydi");
    static inline const QString kBadRate = QStringLiteral("Kurs noto'g'ri");

    using ListScreenState::ListScreenState;
    ~CurrenciesScreenState() override { endAlive(); }

    const QList<CurrencyRate> &currencies() const { return m_currencies; }

    Q_INVOKABLE void editRate(int index);
    QCoro::Task<> load() override;
    QCoro::Task<> editRateTask(int index);

private:
    QList<CurrencyRate> m_currencies;
    RetryKey m_rateKey;
};
