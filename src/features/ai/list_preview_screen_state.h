#pragma once

#include "features/ai/ai_rows.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

// The rows read from a supplier's list, to check and edit before the ticked
// ones become products. Rows that could not be created stay, ticked, for
// another try; the page closes with the number created once none failed.
class ListPreviewScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The opener's rows: AiRow values or maps with the same keys.
    Q_PROPERTY(QVariantList source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY sourceChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    explicit ListPreviewScreenState(QObject *parent = nullptr);
    // For tests: the container given instead of the engine's.
    ListPreviewScreenState(AppContext &ctx, QList<AiRow> rows);
    ~ListPreviewScreenState() override { endAlive(); }

    QVariantList source() const;
    void setSource(const QVariantList &source);
    RecordListModelBase *rows() { return &m_rows; }
    const QList<AiRow> &rowList() const { return m_rows.items(); }
    QString title() const;
    bool saving() const { return m_saving; }

    Q_INVOKABLE void setSelected(int row, bool selected);
    Q_INVOKABLE void setName(int row, const QString &text);
    Q_INVOKABLE void setPriceText(int row, const QString &text);
    Q_INVOKABLE void setQuantityText(int row, const QString &text);
    Q_INVOKABLE void save() { saveTask(); }
    QCoro::Task<> saveTask();

Q_SIGNALS:
    void sourceChanged();
    void changed();
    // The page closes with the number of products created.
    void finished(int created);

private:
    template <typename F> void edit(int row, F change);

    int m_found = 0;
    bool m_saving = false;
    RecordListModel<AiRow> m_rows;
};
