#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>

// The test read of the company record from the fiscal agent that runs beside
// the app. A client of its own: no back-office address, token or
// interceptor, and its own waits. Nothing of the caller is held while the
// request runs, so a page closed meanwhile is never touched; the request
// then just ends.
class FiscalClient
{
public:
    struct Timeouts
    {
        std::chrono::milliseconds connect{10000};
        std::chrono::milliseconds receive{10000};
    };

    // `agentHost` names the agent's host in the hint shown when it cannot be reached.
    explicit FiscalClient(Timeouts timeouts, QString agentHost)
        : m_timeouts(timeouts)
        , m_agentHost(std::move(agentHost))
    {
    }

    // base without its trailing slashes + "/company/info/" + taxpayer number.
    static QString companyInfoUrl(const QString &base, const QString &stir);
    // Where a bearer key may travel without TLS: this computer or a private network.
    static bool privateHost(const QString &host);

    // GETs `url` with `key` as bearer (when not empty); the lines of the log
    // the page shows under the "GET" line.
    QCoro::Task<QStringList> get(QString url, QString key) const;

private:
    Timeouts m_timeouts;
    QString m_agentHost;
};
