/*
 * Turns Qt's method enum into the upper-case verb that the router matches and the idempotency
 * store compares with "GET".
 */
#pragma once

#include <QByteArray>
#include <QHttpServerRequest>

// The verb as routes are keyed: "GET", "POST", ...
inline QByteArray httpMethodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    // Takes whatever is left, such as TRACE or CONNECT, so the name is never empty.
    default:
        return "OTHER";
    }
}
