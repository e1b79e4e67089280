#pragma once

#include "backoffice/action_key.h"
#include "features/labels/label_rows.h"
#include "ui/record_list_model.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

class AppContext;

// The label printing page: the products to label with their counts, the
// label settings, and printing here or on the central printer.
class LabelPrintScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The opener's rows: LabelSourceItem values or objects {name, productId, quantity}.
    Q_PROPERTY(QVariantList source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(bool printing READ printing NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(bool canPrint READ canPrint NOTIFY changed)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool showPrice READ showPrice NOTIFY settingsChanged)
    Q_PROPERTY(QString printerText READ printerText NOTIFY settingsChanged)
    Q_PROPERTY(QString offsetXText READ offsetXText NOTIFY settingsChanged)
    Q_PROPERTY(QString offsetYText READ offsetYText NOTIFY settingsChanged)
    Q_PROPERTY(QString nameScaleText READ nameScaleText NOTIFY settingsChanged)
    Q_PROPERTY(QString priceScaleText READ priceScaleText NOTIFY settingsChanged)
    Q_PROPERTY(QString barcodeScaleText READ barcodeScaleText NOTIFY settingsChanged)
public:
    static constexpr int kMaxLabelsPerJob = 5000;
    static constexpr double kOffsetStepMm = 0.5;
    static constexpr double kScaleStep = 0.1;

    explicit LabelPrintScreenState(QObject *parent = nullptr);
    // For tests: the container given instead of the engine's.
    LabelPrintScreenState(AppContext &ctx, QList<LabelSourceItem> source);
    ~LabelPrintScreenState() override { endAlive(); }

    QVariantList source() const;
    void setSource(const QVariantList &source);
    RecordListModelBase *rows() { return &m_rows; }
    const QList<LabelRow> &rowList() const { return m_rows.items(); }
    bool printing() const { return m_printing; }
    int total() const;
    bool canPrint() const { return !m_printing && total() != 0; }
    QString toggleText() const;
    QString summary() const;
    bool showPrice() const;
    QString printerText() const;
    QString offsetXText() const;
    QString offsetYText() const;
    QString nameScaleText() const;
    QString priceScaleText() const;
    QString barcodeScaleText() const;

    Q_INVOKABLE void resetToReceived();
    Q_INVOKABLE void setAllToOne();
    Q_INVOKABLE void toggleAll();
    Q_INVOKABLE void setSelected(int row, bool selected);
    Q_INVOKABLE void setCountText(int row, const QString &text);
    Q_INVOKABLE void setShowPrice(bool show);
    Q_INVOKABLE void choosePrinter(const QString &url, const QString &name);
    // dx, dy in steps of 0.5 mm (-1, 0 or 1).
    Q_INVOKABLE void nudge(int dx, int dy);
    // which: "name", "price" or "barcode"; step -1 or 1.
    Q_INVOKABLE void stepScale(const QString &which, int step);
    Q_INVOKABLE void resetSize();
    Q_INVOKABLE void print() { printTask(false); }
    Q_INVOKABLE void printCentral() { printTask(true); }

    QCoro::Task<> load();
    QCoro::Task<> printTask(bool central);

Q_SIGNALS:
    void sourceChanged();
    void changed();
    void settingsChanged();

private:
    void started() override;
    void setPrinting(bool on);
    // Rows are records: each change makes new ones and hands them to the model;
    // `only` limits the change to one row (-1: all rows).
    void updateRows(const std::function<void(LabelRow &)> &change, int only = -1);
    // Runs a settings write; a store that fails is told, not thrown at QML.
    QCoro::Task<> saveSetting(QCoro::Task<> write);

    QList<LabelSourceItem> m_source;
    RecordListModel<LabelRow> m_rows;
    RetryKey m_printKey;
    bool m_printing = false;
    bool m_started = false;
};
