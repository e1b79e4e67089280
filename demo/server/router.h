#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// A request the demo back office refuses; the server answers {"error": text}.
struct Refusal
{
    int status;
    QString text;
};

[[noreturn]] void refuse(int status, const QString &text);

// Typed reads of one JSON object that refuse (400) anything of the wrong kind,
// so handlers never act on a half-understood body.
class Fields
{
public:
    explicit Fields(QJsonObject object)
        : m_obj(std::move(object))
    {
    }

    const QJsonObject &object() const { return m_obj; }
    bool has(const QString &key) const;

    QString text(const QString &key) const; // required, not blank after trimming
    std::optional<QString> optText(const QString &key) const;
    double number(const QString &key) const;
    std::optional<double> optNumber(const QString &key) const;
    std::optional<bool> optFlag(const QString &key) const;
    QJsonArray list(const QString &key) const;
    std::optional<QJsonArray> optList(const QString &key) const;
    QJsonObject objectAt(const QJsonArray &list, qsizetype i, const QString &key) const;

private:
    QJsonValue present(const QString &key) const;
    QJsonObject m_obj;
};

// What the server answers: JSON by default.
struct DemoReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";

    static DemoReply json(int status, const QJsonObject &object);
    static DemoReply data(const QJsonValue &payload, int status = 200);
    static DemoReply error(int status, const QString &text);
    static DemoReply bytes(QByteArray body, QByteArray contentType);
};

struct DemoUserRef
{
    QString id;
    QString role;
};

struct DemoRequest
{
    QByteArray method;
    QStringList segments; // decoded, one per path segment
    QList<QPair<QString, QString>> query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QHash<QString, QString> params; // captured ":name" segments
    DemoUserRef user;               // set for signed-in routes

    QString param(const QString &name) const { return params.value(name); }
    QString queryValue(const QString &key) const;
    bool hasQuery(const QString &key) const;
    QByteArray header(const QByteArray &name) const;
    // The body as a JSON object; anything else is refused.
    Fields fields() const;
    // The body as a JSON object, or an empty one when there is no body.
    Fields optionalFields() const;
};

// Routes by method and path pattern ("/api/products/:id"). A literal segment
// beats a captured one, so "/api/supplier-orders/reorder-draft" is not an id.
class DemoRouter
{
public:
    enum class Access { Public, Signed, Admin };
    using Handler = std::function<DemoReply(DemoRequest &)>;

    struct Route
    {
        QByteArray method;
        QStringList pattern;
        Access access;
        Handler handler;
    };

    struct Match
    {
        const Route *route = nullptr;
        QHash<QString, QString> params;
        bool pathKnown = false; // some route has this path under another method
    };

    void add(QByteArray method, const QString &pattern, Handler handler, Access access = Access::Signed);
    Match match(const QByteArray &method, const QStringList &segments) const;
    qsizetype size() const { return m_routes.size(); }

private:
    QList<Route> m_routes;
};

// Splits an encoded path into decoded segments ("/api/a%2Fb" -> "api", "a/b").
QStringList pathSegments(const QByteArray &encodedPath);
