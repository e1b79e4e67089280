#pragma once

#include "features/reports/report_table_model.h"
#include "ui/latest_request.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QQmlEngine>

// State of one report's page: the period (unless the report is a snapshot),
// the table the server computed for it, its sort and its copy.
class ReportViewScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString reportKey READ reportKey WRITE setReportKey NOTIFY reportChanged)
    Q_PROPERTY(bool noRange READ noRange WRITE setNoRange NOTIFY reportChanged)
    Q_PROPERTY(QString periodText READ periodText NOTIFY periodChanged)
    Q_PROPERTY(bool canCopy READ canCopy NOTIFY contentChanged)
    Q_PROPERTY(ReportTableModel *table READ table CONSTANT)
public:
    static inline const QString kCopiedText = QStringLiteral("Hisobot nusxalandi (Excel/Telegramga joylang)");

    explicit ReportViewScreenState(QObject *parent = nullptr);
    explicit ReportViewScreenState(AppContext &ctx, QObject *parent = nullptr);
    ~ReportViewScreenState() override { endAlive(); }

    QString reportKey() const { return m_reportKey; }
    void setReportKey(const QString &key);
    bool noRange() const { return m_noRange; }
    void setNoRange(bool noRange);

    QDate firstDay() const { return m_first; }
    QDate lastDay() const { return m_last; }
    // "dd.MM.yyyy — dd.MM.yyyy"
    QString periodText() const;
    bool canCopy() const { return !loading() && m_model.dataRows() > 0; }
    ReportTableModel *table() { return &m_model; }

    // The refresh button: the same period again.
    Q_INVOKABLE void reload() { load(true); }
    void retry() override { load(false); }
    Q_INVOKABLE void pickRange() { pickRangeTask(); }
    QCoro::Task<> pickRangeTask();
    // The table as tab-separated text on the clipboard.
    Q_INVOKABLE void copy();

    // refresh: the same question again, so a failure keeps what is shown.
    QCoro::Task<> load(bool refresh);

Q_SIGNALS:
    void reportChanged();
    void periodChanged();
    void contentChanged();

private:
    void started() override;

    QString m_reportKey;
    bool m_noRange = false;
    QDate m_first;
    QDate m_last;
    ReportTableModel m_model;
    LatestRequest m_loads;
};
