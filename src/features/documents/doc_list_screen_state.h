#pragma once

#include "backoffice/records/listed_doc.h"
#include "ui/list_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// One document of a list as its row shows it.
struct DocRow
{
    Q_GADGET
    Q_PROPERTY(QString number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString totalText MEMBER totalText CONSTANT)
    Q_PROPERTY(bool openable MEMBER openable CONSTANT)
public:
    QString number;
    QString title;    // the party
    QString subtitle; // "№7 · 3 ta · 05.03.2025 14:07"
    QString totalText;
    bool openable = false; // it has an id

    static DocRow of(const ListedDoc &doc);
    friend bool operator==(const DocRow &, const DocRow &) = default;
};
Q_DECLARE_METATYPE(DocRow)

namespace doclist {
// dd.MM.yyyy HH:mm in Tashkent.
QString dateTimeText(const QDateTime &time);
} // namespace doclist

// The documents of one collection (its `kind`, such as "orders" or
// "retail-returns") in the server's order; a row opens the document sheet,
// and the list reloads when the sheet changed something.
class DocListScreenState : public ListScreenState<DocRow>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
public:
    using ListScreenState::ListScreenState;
    ~DocListScreenState() override { endAlive(); }

    static QUrl sheetUrl();

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    const QList<ListedDoc> &docs() const { return m_docs; }

    Q_INVOKABLE void openDetail(int row) { openDetailTask(row); }
    QCoro::Task<> openDetailTask(int row);
    QCoro::Task<> load() override;

Q_SIGNALS:
    void kindChanged();

private:
    void started() override;

    bool m_started = false;
    QString m_kind;
    QList<ListedDoc> m_docs;
};
