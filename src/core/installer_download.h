#pragma once

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

inline const QString kDownloadCancelled = QStringLiteral("bekor qilindi");
inline const QString kDownloadStalled = QStringLiteral("server ma'lumot yuborishni to'xtatdi");

// Lets the owner of a download stop it at any time.
class DownloadCancel
{
public:
    void cancel()
    {
        m_cancelled = true;
        if (m_abort)
            m_abort();
    }
    bool cancelled() const { return m_cancelled; }
    // What cancel() stops; set by the download while it runs.
    void setAbort(std::function<void()> abort) { m_abort = std::move(abort); }

private:
    std::function<void()> m_abort;
    bool m_cancelled = false;
};

struct DownloadOptions
{
    // No byte for this long ends the download.
    std::chrono::milliseconds stallTimeout{30000};
    std::function<void(qint64, qint64)> onProgress;
    DownloadCancel *cancel = nullptr; // must outlive the call
};

// Streams `url` into the file at `path` with the app's certificate trust and
// redirects only between https addresses. `onProgress` hears (received,
// total) while it runs. The failure's description, or none when the whole
// body arrived with a 2xx status. On any failure, cancellation included, the
// partial file is deleted.
QCoro::Task<std::optional<QString>> downloadToFile(QUrl url, QString path, DownloadOptions options);
