/*
 * Asks a positioning source for a single fix and returns it as a point, or none when there is no
 * source, the fix is invalid or an error comes first. currentPosition() gets a new source from
 * makeSource() on each call and turns its signals into something a coroutine can await through a
 * shared QPromise.
 */
#include "platform/position_provider.h"

#include <QCoroFuture>
#include <QFuture>
#include <QGeoPositionInfoSource>
#include <QPromise>

PositionProvider::PositionProvider(AppContext &) {}

PositionProvider::PositionProvider(QString providerName, QVariantMap parameters)
    : m_provider(std::move(providerName))
    , m_parameters(std::move(parameters))
{
}

PositionProvider::~PositionProvider() = default;

std::unique_ptr<QGeoPositionInfoSource> PositionProvider::makeSource()
{
    // Parameters count only for a named provider. Either factory may return null, which
    // currentPosition() answers with none.
    if (m_provider.isEmpty())
        return std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createDefaultSource(nullptr));
    return std::unique_ptr<QGeoPositionInfoSource>(
        QGeoPositionInfoSource::createSource(m_provider, m_parameters, nullptr));
}

QCoro::Task<std::optional<GeoPoint>> PositionProvider::currentPosition()
{
    // Owned by the coroutine's frame, so it lives through the wait and is destroyed with the
    // frame.
    std::unique_ptr<QGeoPositionInfoSource> source = makeSource();
    if (!source)
        co_return std::nullopt;

    auto promise = std::make_shared<QPromise<std::optional<GeoPoint>>>();
    QFuture<std::optional<GeoPoint>> answer = promise->future();
    promise->start();
    const auto finish = [promise](std::optional<GeoPoint> point) {
        // The first outcome wins: an error that follows a fix is ignored, as the promise takes one
        // answer.
        if (promise->future().isFinished())
            return;
        promise->addResult(point);
        promise->finish();
    };
    QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, source.get(),
                     [finish](const QGeoPositionInfo &info) {
                         const QGeoCoordinate c = info.coordinate();
                         finish(c.isValid() ? std::optional<GeoPoint>(GeoPoint{c.latitude(), c.longitude()})
                                            : std::nullopt);
                     });
    // Access refused, location switched off, time-out or anything else.
    QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, source.get(),
                     [finish](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
    // Called after both handlers are connected, so an error raised during the call is not missed.
    source->requestUpdate();
    const std::optional<GeoPoint> point = co_await answer;
    co_return point;
}
