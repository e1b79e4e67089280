#pragma once

#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;

// A page over the selected point's local catalogue: it reads the rows once
// QML has set it up, and ends its spinner whatever the read gives.
class LocalCatalogueState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
public:
    explicit LocalCatalogueState(QObject *parent = nullptr);
    ~LocalCatalogueState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    void start();

    bool loading() const { return m_loading; }

    // A reload keeps the rows on show until new ones replace them; a failed
    // read keeps them too, and the snack bar says why.
    QCoro::Task<> load();
    // What a load stores.
    virtual void setProducts(QList<Product> products) = 0;

Q_SIGNALS:
    void changed();

protected:
    // Shows the stored rows again after a change of filter or a load.
    virtual void refresh() = 0;

    AppContext *m_ctx = nullptr;
    AliveGuard m_alive;

private:
    bool m_started = false;
    bool m_loading = true;
};
