#pragma once

#include "backoffice/records/receiving_brief.h"
#include "ui/alive_guard.h"
#include "ui/picker_sheet_state.h"
#include "ui/record_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <optional>

class AppContext;

// One receiving of the picker, every text ready.
struct ReceivingPickRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
public:
    QString id;
    QString number;
    QString title;     // the counterparty, or "—"
    QString subtitle;  // "Jami: 1,000 · To'langan: 400 · Qoldiq: 600"
    QString matchName; // the counterparty lower-cased; empty: matched by number only

    static ReceivingPickRow of(const QVariantMap &receiving);
    friend bool operator==(const ReceivingPickRow &, const ReceivingPickRow &) = default;
};
Q_DECLARE_METATYPE(ReceivingPickRow)

namespace receivingpicker {
QUrl sheetUrl();
// What the sheet is given of a receiving.
QVariantMap toMap(const ReceivingBrief &r);
} // namespace receivingpicker

// Every receiving read anew, then picked in a sheet; none when the sheet
// closed without a choice or `opener` went meanwhile. A failed read gives an
// empty sheet.
QCoro::Task<std::optional<ReceivingBrief>> showReceivingPicker(AppContext &ctx, AliveGuard::Watch opener);

// The sheet's state: the receivings it was given, filtered at each keystroke
// by number or counterparty name.
class ReceivingPickerState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList receivings WRITE setReceivings MEMBER m_receivings)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
public:
    static constexpr qreal kRowHeight = 64;

    explicit ReceivingPickerState(QObject *parent = nullptr);
    ~ReceivingPickerState() override { endAlive(); }

    void setReceivings(const QVariantList &receivings);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    RecordListModelBase *rows() override { return &m_rows; }
    const RecordListModel<ReceivingPickRow> &shown() const { return m_rows; }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    // Closes the sheet with the row's receiving id.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void queryChanged();

private:
    void filter();

    QVariantList m_receivings;
    QList<ReceivingPickRow> m_all;
    QString m_query;
    RecordListModel<ReceivingPickRow> m_rows;
};
