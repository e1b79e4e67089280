#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>

class AppContext;
class QGeoPositionInfoSource;

// A point on the earth in degrees.
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const GeoPoint &) const = default;
};

// This computer's current position, from the system's location service
// (Qt Positioning: GeoClue on Linux, the Windows location API). Qt 6.4 has
// no permission API, so a refusal shows only as the source's access error;
// every failure reads as no position. Tests provide a scripted one through
// AppContext::provide.
class PositionProvider : public QObject
{
    Q_OBJECT
public:
    explicit PositionProvider(AppContext &ctx);
    // A named Qt Positioning provider with its parameters ("nmea" and
    // "nmea.source", for example) instead of the system's default one.
    PositionProvider(QString providerName, QVariantMap parameters);
    ~PositionProvider() override;

    // One request with the source's own time-out; none without a location
    // service, when access is refused, the service is off, the request
    // timed out or failed.
    virtual QCoro::Task<std::optional<GeoPoint>> currentPosition();

protected:
    PositionProvider() = default;

private:
    std::unique_ptr<QGeoPositionInfoSource> makeSource();

    QString m_provider;
    QVariantMap m_parameters;
};
