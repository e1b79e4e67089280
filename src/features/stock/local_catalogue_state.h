#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QQmlEngine>

#ifndef Q_MOC_RUN
#include "data/db/rows.h"
#endif

class AppContext;

// A page over the selected point's local catalogue: it reads the rows once
// QML has set it up, and ends its spinner whatever the read gives.
class LocalCatalogueState : public ScreenState
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    using ScreenState::ScreenState;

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
    void started() override { load(); }
};
