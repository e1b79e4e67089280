/*
 * Keeps one shared profile alive for as long as at least one watcher exists. The first watcher
 * starts a coroutine load, and a generation number tells the newest answer from older ones. The
 * QML-side object joins as a watcher in started(), reads through to the shared value, relays its
 * change signal and leaves in its destructor.
 */
#include "session/my_profile.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"

MyProfile::MyProfile(AppContext &ctx)
    : m_ctx(ctx)
{
}

void MyProfile::watch()
{
    if (++m_watchers == 1)
        load();
}

void MyProfile::unwatch()
{
    // The zero test comes first, so an unmatched call cannot drive the count negative.
    if (m_watchers == 0 || --m_watchers > 0)
        return;
    // Nobody shows it any more: the next watcher reads it afresh.
    ++m_generation;
    m_value.reset();
    m_loading = false;
    Q_EMIT changed();
}

void MyProfile::invalidate()
{
    if (m_watchers > 0)
        load();
}

QCoro::Task<> MyProfile::load()
{
    QPointer<MyProfile> self(this);
    const quint64 generation = ++m_generation;
    m_loading = true;
    Q_EMIT changed();
    const std::optional<UserProfile> profile = co_await StaffEndpoints::of(m_ctx).loadMyProfile();
    // self is tested first, since m_generation is gone with the object. With two loads under way
    // as generations 1 and 2, the first returns here and leaves m_loading to the second.
    if (!self || generation != m_generation)
        co_return;
    m_value = profile;
    m_loading = false;
    Q_EMIT changed();
}

MyProfileWatch::MyProfileWatch(QObject *parent)
    : EngineMade(parent)
{
}

MyProfileWatch::~MyProfileWatch()
{
    if (m_profile)
        m_profile->unwatch();
}

void MyProfileWatch::started()
{
    AppContext *ctx = container();
    if (!ctx)
        return;
    m_profile = &ctx->get<MyProfile>();
    connect(m_profile, &MyProfile::changed, this, &MyProfileWatch::changed);
    m_profile->watch();
}

bool MyProfileWatch::loading() const
{
    return m_profile && m_profile->loading();
}

bool MyProfileWatch::hasData() const
{
    return m_profile && m_profile->value().has_value();
}

UserProfile MyProfileWatch::profile() const
{
    return hasData() ? *m_profile->value() : UserProfile();
}

QString MyProfileWatch::avatarUrl() const
{
    if (!hasData())
        return {};
    return m_profile->value()->avatarUrl;
}

void MyProfileWatch::invalidate()
{
    if (m_profile)
        m_profile->invalidate();
}

void MyProfileWatch::openThenReload(const QVariant &page)
{
    openPage(page);
}

QCoro::Task<> MyProfileWatch::openPage(QVariant page)
{
    AppContext *ctx = container();
    if (!ctx)
        co_return;
    // The item may be destroyed while the page is open.
    QPointer<MyProfileWatch> self(this);
    co_await ctx->get<Navigator>().push(page.toUrl(), {}, Navigator::Page);
    if (self)
        self->invalidate();
}
