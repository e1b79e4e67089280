#pragma once

#include "core/fiscal_client.h"
#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>

// The connection settings of the tax authority's fiscal module, kept in the
// secure store of this computer, and a test read of the company record from
// the fiscal agent that runs beside the app.
class FiscalScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // The field texts in the order of keys(): base, STIR, key, module serial,
    // terminal serial, host, port.
    Q_PROPERTY(QStringList values READ values NOTIFY valuesChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString serviceHost READ serviceHost CONSTANT)
public:
    using ScreenState::ScreenState;
    ~FiscalScreenState() override { endAlive(); }

    static QStringList keys();
    static QStringList defaults();
    static QString serviceHost();

    QStringList values() const { return m_values; }
    bool testing() const { return m_testing; }
    QString result() const { return m_result; }

    // The page hands over each field as it is edited.
    Q_INVOKABLE void setValue(int index, const QString &text);
    Q_INVOKABLE void load() { loadTask(); }
    Q_INVOKABLE void save() { saveTask(); }
    Q_INVOKABLE void test() { testTask(); }

    QCoro::Task<> loadTask();
    // True when every value was stored.
    QCoro::Task<bool> saveTask();
    QCoro::Task<> testTask();

    // For tests: shorter waits.
    FiscalClient::Timeouts timeouts;

Q_SIGNALS:
    void valuesChanged();
    void changed();

protected:
    void started() override { load(); }

private:
    QStringList m_values = defaults();
    bool m_testing = false;
    QString m_result;
};
