#pragma once

#include "backoffice/action_key.h"
#include "backoffice/records/listed_doc.h"
#include "ui/latest_request.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <optional>

// One document's lines, read in full once the sheet opens; until then, or
// when that read fails, what the list row carried. A retail return can also
// be deleted or moved to another sale: each success emits `done` (the sheet
// closes with true and the list reloads).
class DocSheetState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY changed)
    // The list's ListedDoc.
    Q_PROPERTY(QVariant doc READ docValue WRITE setDoc NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString numberText READ numberText NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    // {"position", "name", "subtitle", "lineTotal"} per line.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(bool priced READ priced NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    // Delete and move are offered: a retail return, for a user who may change sales.
    Q_PROPERTY(bool returnActions READ returnActions NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static QUrl salePickerUrl();

    explicit DocSheetState(QObject *parent = nullptr);
    ~DocSheetState() override { endAlive(); }

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QVariant docValue() const;
    void setDoc(const QVariant &value);
    QString title() const;
    QString numberText() const;
    QString dateText() const;
    QVariantList lines() const;
    bool priced() const;
    QString totalText() const;
    bool returnActions() const;
    bool busy() const { return m_busy; }

    // Reads the full document again ("Qayta urinish").
    void retry() override;
    Q_INVOKABLE void deleteReturn() { deleteReturnTask(); }
    Q_INVOKABLE void reassignReturn() { reassignReturnTask(); }
    QCoro::Task<> load();
    QCoro::Task<> deleteReturnTask();
    QCoro::Task<> reassignReturnTask();

Q_SIGNALS:
    void changed();
    void done();

private:
    void started() override;
    // The full document once read, else the list row.
    const std::optional<ListedDoc> &shown() const { return m_full ? m_full : m_row; }
    bool isReturn() const { return m_kind == u"retail-returns"; }
    void setBusy(bool busy);

    QString m_kind;
    std::optional<ListedDoc> m_row;
    std::optional<ListedDoc> m_full;
    bool m_busy = false;
    bool m_canModify = true;
    bool m_started = false;
    LatestRequest m_loads;
    RetryKey m_deleteKey;
    RetryKey m_moveKey;
};
