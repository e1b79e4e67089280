#pragma once

#include "backoffice/records/receiving_brief.h"
#include "ui/alive_guard.h"
#include "ui/latest_request.h"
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
// Its title is the counterparty, or "—"; its subtitle "Jami: 1,000 ·
// To'langan: 400 · Qoldiq: 600".
struct ReceivingPickRow : PickRow
{
    Q_GADGET
public:
    QString matchName; // the counterparty lower-cased; empty: matched by number only

    static ReceivingPickRow of(const ReceivingBrief &receiving);
    friend bool operator==(const ReceivingPickRow &, const ReceivingPickRow &) = default;
};
Q_DECLARE_METATYPE(ReceivingPickRow)

namespace receivingpicker {
QUrl sheetUrl();
// What the sheet is given of a receiving: the record itself.
QVariant entry(const ReceivingBrief &r);
} // namespace receivingpicker

// Every receiving read anew, then picked in a sheet; none when the sheet
// closed without a choice or `opener` went meanwhile. A failed read opens the
// sheet on its error, whose "Qayta urinish" reads them there.
QCoro::Task<std::optional<ReceivingBrief>> showReceivingPicker(AppContext &ctx, AliveGuard::Watch opener);

// The sheet's state: the receivings it was given (or read itself after a
// failed read), filtered at each keystroke by number or counterparty name.
class ReceivingPickerState : public PickerSheetState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList receivings WRITE setReceivings MEMBER m_receivings)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The receivings could not be read for the sheet: it shows the error.
    Q_PROPERTY(bool failed WRITE setFailed MEMBER m_failed)
public:
    static inline const QString kReadFailed = QStringLiteral("Kirimlarni yuklab bo'lmadi");

    static constexpr qreal kRowHeight = 64;

    explicit ReceivingPickerState(QObject *parent = nullptr);
    ~ReceivingPickerState() override { endAlive(); }

    void setReceivings(const QVariantList &receivings);
    void setFailed(bool failed);
    // "Qayta urinish": the receivings read again.
    void retry() override { readAgain(); }
    QCoro::Task<> readAgain();
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    RecordListModelBase *rows() override { return &m_rows; }
    const RecordListModel<ReceivingPickRow> &shown() const { return m_rows; }
    qreal rowHeight() const override { return kRowHeight; }
    bool enter() override;
    // Closes the sheet with the row's receiving id, or with the receiving
    // itself when the sheet read it.
    Q_INVOKABLE void choose(int row);

Q_SIGNALS:
    void queryChanged();

private:
    void filter();

    QVariantList m_receivings;
    bool m_failed = false;
    QList<ReceivingBrief> m_read;
    LatestRequest m_reads;
    QList<ReceivingPickRow> m_all;
    QString m_query;
    RecordListModel<ReceivingPickRow> m_rows;
};
