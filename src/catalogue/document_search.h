#pragma once

#include "ui/alive_guard.h"
#include "ui/latest_request.h"

#include <QCoroTask>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;

// A product the search found, as its row shows it.
struct DocumentHitRow
{
    Q_GADGET
    QML_VALUE_TYPE(documentHitRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(bool onDocument MEMBER onDocument CONSTANT)
public:
    QString name;
    QString subtitle; // "№12 · Qoldiq: 3 dona · Art: A-1 · 4780001"
    QString imageUrl;
    bool onDocument = false;

    friend bool operator==(const DocumentHitRow &, const DocumentHitRow &) = default;
};
Q_DECLARE_METATYPE(DocumentHitRow)

// The search row of a goods document: the selected point's products found
// at each keystroke, a selection the arrows move, and a new product named by
// the text when nothing fits. Only the answer to the latest text counts.
class DocumentSearch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxHits = 30;

    // What a key of the search field asks for.
    enum class Key { Ignored, Moved, AddHit, Create };

    explicit DocumentSearch(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~DocumentSearch() override { m_alive.end(); }

    QString text() const { return m_text; }
    const QList<Product> &hits() const { return m_hits; }
    QStringList hitIds() const;
    // Of the hits, or hits().size() for the new-product offer; -1 for none.
    int selected() const { return m_selected; }
    // "«text» — yangi mahsulot yaratish", empty when the text is blank.
    QString createText() const;

    // The text typed: false when it is the one searched already.
    bool setText(AppContext &ctx, const QString &text);
    QCoro::Task<> run(AppContext &ctx, QString text);
    // Back to an empty field, answers on the way dropped.
    void clear();
    // Down, Up, Enter and Return; the others are Ignored.
    Key key(int key);
    // The product form for the text; once saved, the search runs again.
    QCoro::Task<> createNamed(AppContext &ctx);

Q_SIGNALS:
    // The text, the hits or the selection changed.
    void changed();
    // New hits came for a text: their stock may be read.
    void answered();

private:
    QString m_text;
    QList<Product> m_hits;
    int m_selected = -1;
    LatestRequest m_request;
    AliveGuard m_alive;
};
