#pragma once

#include "backoffice/records/record_reader.h"
#include "features/documents/doc_history_row.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <functional>

class AppContext;

// How the history screen reads its documents: given the container, the
// documents in the order they are shown, or none when the read failed.
struct DocHistoryLoader
{
    Q_GADGET
public:
    std::function<QCoro::Task<records::ListRead<StockDocument>>(AppContext &)> load;
};
Q_DECLARE_METATYPE(DocHistoryLoader)

// State of the read-only history of one kind of stock document (stock-in,
// write-off, inventory count).
class DocHistoryScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(bool showTotal READ showTotal WRITE setShowTotal NOTIFY changed)
    // A DocHistoryLoader from C++ openers, or the name of a stock loader:
    // "inventories", "RECEIPT" (stock-in) or "WRITEOFF" (write-off).
    Q_PROPERTY(QVariant loader READ loader WRITE setLoader NOTIFY loaderChanged)
    // One DocHistoryRow per document, in the order the loader gave them.
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
public:
    explicit DocHistoryScreenState(QObject *parent = nullptr);
    explicit DocHistoryScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~DocHistoryScreenState() override { endAlive(); }

    bool showTotal() const { return m_showTotal; }
    void setShowTotal(bool show);
    QVariant loader() const { return m_loader; }
    void setLoader(const QVariant &loader);
    RecordListModel<DocHistoryRow> *rows() { return &m_rows; }

    // Runs when the screen opens and on pull-to-refresh.
    Q_INVOKABLE void load();
    QCoro::Task<> reload();
    void retry() override { load(); }

Q_SIGNALS:
    void titleChanged();
    void loaderChanged();
    void changed();

private:
    DocHistoryLoader resolvedLoader() const;

    QString m_title;
    bool m_showTotal = false;
    QVariant m_loader;
    void showRows();

    QList<StockDocument> m_documents;
    RecordListModel<DocHistoryRow> m_rows;
    quint64 m_generation = 0;
};
