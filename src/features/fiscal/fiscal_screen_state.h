#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QStringList>
#include <chrono>

class AppContext;

// The connection settings of the tax authority's fiscal module, kept in the
// secure store of this computer, and a test read of the company record from
// the fiscal agent that runs beside the app.
class FiscalScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The field texts in the order of keys(): base, STIR, key, module serial,
    // terminal serial, host, port.
    Q_PROPERTY(QStringList values READ values NOTIFY valuesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    Q_PROPERTY(QString result READ result NOTIFY changed)
    Q_PROPERTY(QString serviceHost READ serviceHost CONSTANT)
public:
    struct Timeouts
    {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds receive{10000};
    };

    explicit FiscalScreenState(QObject *parent = nullptr);
    explicit FiscalScreenState(AppContext &ctx, QObject *parent = nullptr);

    void classBegin() override;
    void componentComplete() override { load(); }

    static QStringList keys();
    static QStringList defaults();
    static QString serviceHost();
    // base without its trailing slashes + "/company/info/" + taxpayer number.
    static QString companyInfoUrl(const QString &base, const QString &stir);
    // Where a bearer key may travel without TLS: this computer or a private network.
    static bool privateHost(const QString &host);

    QStringList values() const { return m_values; }
    bool loading() const { return m_loading; }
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
    Timeouts timeouts;

Q_SIGNALS:
    void valuesChanged();
    void changed();

private:
    QCoro::Task<QStringList> request(QString url, QString key);

    QPointer<AppContext> m_ctx;
    QStringList m_values;
    bool m_loading = true;
    bool m_testing = false;
    QString m_result;
};
