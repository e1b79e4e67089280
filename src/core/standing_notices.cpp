/*
 * Keeps notices as a JSON array of strings in one file and mirrors them in m_shown for the UI.
 * Kept guards the list with a mutex and rewrites the file on each change, while refresh() copies
 * the list and signals only a real difference. Additions go to the end and drop() removes from the
 * front, so a count is enough to tell which notices were read.
 */
#include "core/standing_notices.h"

#include "core/app_context.h"
#include "core/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

StandingNotices::Kept::Kept(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // What cannot be read is dropped; what can still shows.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &v : list) {
        if (v.isString() && !v.toString().isEmpty())
            m_texts.append(v.toString());
    }
}

bool StandingNotices::Kept::add(const QString &text)
{
    const QMutexLocker locked(&m_lock);
    m_texts.append(text);
    return save();
}

QStringList StandingNotices::Kept::texts() const
{
    const QMutexLocker locked(&m_lock);
    return m_texts;
}

void StandingNotices::Kept::drop(qsizetype n)
{
    const QMutexLocker locked(&m_lock);
    m_texts.remove(0, std::clamp<qsizetype>(n, 0, m_texts.size()));
    save();
}

// Expects m_lock to be held by the caller: the mutex is not recursive, so locking here again would
// deadlock.
bool StandingNotices::Kept::save() const
{
    if (m_path.isEmpty() || !privatefiles::makeFolder(QFileInfo(m_path).path()))
        return false;
    // An empty list is stored as no file at all; one already absent counts as success.
    if (m_texts.isEmpty())
        return !QFile::exists(m_path) || QFile::remove(m_path);
    return !privatefiles::save(m_path, QJsonDocument(QJsonArray::fromStringList(m_texts)).toJson());
}

StandingNotices::StandingNotices(AppContext &ctx)
    : m_kept(std::make_shared<Kept>(ctx.options().dataDir.isEmpty()
                                        ? QString()
                                        : QDir(ctx.options().dataDir).filePath(QLatin1String(kFileName))))
    , m_shown(m_kept->texts())
{
}

StandingNotices *StandingNotices::create(QQmlEngine *engine, QJSEngine *)
{
    AppContext *ctx = AppContext::fromEngine(engine);
    if (!ctx)
        return nullptr;
    StandingNotices *self = &ctx->get<StandingNotices>();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

void StandingNotices::add(const QString &text)
{
    m_kept->add(text);
    refresh();
}

// With two notices shown and a third added by another thread, drop(2) leaves the third and
// refresh() shows it.
void StandingNotices::acknowledge()
{
    // Only what the user saw: one added meanwhile stays for the next look.
    m_kept->drop(m_shown.size());
    refresh();
}

void StandingNotices::refresh()
{
    const QStringList now = m_kept->texts();
    if (now == m_shown)
        return;
    m_shown = now;
    Q_EMIT changed();
}
