#pragma once

#include "ui/latest_request.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

// A page that shows one list of typed rows: `rows` for the view, load() run
// once the page is set up and again by reload(), and a latest-request guard
// so that only the newest load's answer fills the list:
//
//     QCoro::Task<> XScreenState::load()
//     {
//         const auto ticket = m_loads.begin();
//         const auto alive = this->alive();
//         auto records = co_await ...;
//         if (!alive || !m_loads.accept(ticket))
//             co_return;
//         showRecords(records); // Row::of each, or the read's failure
//     }
class ListScreenStateBase : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    using ScreenState::ScreenState;

    virtual RecordListModelBase *rows() = 0;
    Q_INVOKABLE virtual void reload() { load(); }
    void retry() override { reload(); }
    virtual QCoro::Task<> load() = 0;

protected:
    void started() override { load(); }

    LatestRequest m_loads;
};

template <typename Row> class ListScreenState : public ListScreenStateBase
{
public:
    using ListScreenStateBase::ListScreenStateBase;

    RecordListModelBase *rows() override { return &m_rows; }
    const RecordListModel<Row> &records() const { return m_rows; }

protected:
    // The records on show as rows, Row::of each; the page is then ready or
    // empty.
    template <typename Record> void showRows(const QList<Record> &records)
    {
        QList<Row> rows;
        rows.reserve(records.size());
        for (const Record &r : records)
            rows.append(Row::of(r));
        m_rows.replace(rows);
        readDone(rows.isEmpty());
    }
    // A list read on show, or its failure (see readFailed); false when it
    // failed.
    template <typename Record> bool showRecords(const std::optional<QList<Record>> &read)
    {
        if (!read) {
            readFailed();
            return false;
        }
        showRows(*read);
        return true;
    }

    RecordListModel<Row> m_rows;
};
