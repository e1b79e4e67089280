#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Streams `url` into the file at `path` with the app's certificate trust and
// no time-outs; `onProgress` hears (received, total) while it runs. The
// failure's description, or none when the whole body arrived with a 2xx status.
QCoro::Task<std::optional<QString>> downloadToFile(QUrl url, QString path,
                                                   std::function<void(qint64, qint64)> onProgress);
