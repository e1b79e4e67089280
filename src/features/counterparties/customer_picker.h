#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/customer.h"
#include "ui/debouncer.h"
#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <optional>

class AppContext;
class Navigator;

namespace customerpicker {
QUrl pickerUrl();
QUrl newCustomerUrl();
// What the new-customer form sends for a phone: none while it holds no
// national digits (as it opens, "+998 "), else the text trimmed.
std::optional<QString> phoneToSend(const QString &typed);
} // namespace customerpicker

// The picker's state: searches as typed after a pause, a selection moved by
// the arrow keys, and the new-customer flow.
class CustomerPickerState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selected READ selected NOTIFY selectedChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(qreal rowHeight READ rowHeight CONSTANT)
    Q_PROPERTY(QString photoPath READ photoPath NOTIFY photoPathChanged)
    Q_PROPERTY(QString photoUrl READ photoUrl NOTIFY photoPathChanged)
public:
    static constexpr int kSearchMs = 350;
    static constexpr qreal kRowHeight = 72;
    static constexpr int kPhotoQuality = 80;
    static constexpr int kPhotoMaxWidth = 1200;

    explicit CustomerPickerState(QObject *parent = nullptr);
    ~CustomerPickerState() override;

    QString query() const { return m_query; }
    // Each change waits for a pause in typing before it asks.
    void setQuery(const QString &query);
    int selected() const { return m_selected; }
    RecordListModelBase *rows() { return &m_rows; }
    const QList<Customer> &results() const { return m_rows.items(); }
    qreal rowHeight() const { return kRowHeight; }
    QString photoPath() const { return m_photoPath; }
    QString photoUrl() const;

    // Arrow keys: no row yet selects the first, else moves within the rows.
    Q_INVOKABLE void moveSel(int delta);
    // Enter: picks the selected row of the newest answer; false lets the key pass on.
    Q_INVOKABLE bool enter();
    Q_INVOKABLE void choose(int row);
    // Where the list must scroll so the selected row shows whole; -1 when it does.
    Q_INVOKABLE qreal scrollTarget(qreal contentY, qreal viewHeight, qreal contentHeight) const;

    Q_INVOKABLE void search(const QString &query) { searchTask(query); }
    void retry() override { search(m_query); }
    Q_INVOKABLE void createNew() { createNewTask(); }
    Q_INVOKABLE void pickPhoto() { pickPhotoTask(); }
    QCoro::Task<> searchTask(QString query);
    QCoro::Task<> createNewTask();
    QCoro::Task<> pickPhotoTask();

Q_SIGNALS:
    void queryChanged();
    void selectedChanged();
    void photoPathChanged();
    // The dialog closes with this customer.
    void chosen(const QVariant &customer);

protected:
    // The dialog opens with the answer to an empty query.
    void started() override { search(QString()); }

private:
    void setSelected(int row);
    void setPhotoPath(const QString &path);

    QString m_query;
    int m_selected = -1;
    QString m_photoPath;
    RecordListModel<Customer> m_rows;
    Debouncer m_pause;
    LatestRequest m_search;
    RetryKey m_createKey;
};
