#include "features/profile/profile_screen_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/phone_input.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"
#include "platform/image_picker.h"

#include <QFile>
#include <QJSValue>
#include <QVariantMap>

namespace {

// A stored number such as "998901234567" in the grouped form the field keeps.
QString displayPhone(const QString &stored)
{
    return UzPhoneFormatter::formatEditUpdate({}, {stored, int(stored.size())}).text;
}

} // namespace

ProfileScreenState::ProfileScreenState(QObject *parent)
    : QObject(parent)
{
}

ProfileScreenState::ProfileScreenState(AppContext &ctx, QObject *parent)
    : QObject(parent)
    , m_ctx(&ctx)
{
}

void ProfileScreenState::classBegin()
{
    m_ctx = AppContext::of(this);
}

void ProfileScreenState::set(QString &field, const QString &v)
{
    if (field == v)
        return;
    field = v;
    Q_EMIT changed();
}

void ProfileScreenState::setName(const QString &v)
{
    set(m_name, v);
}

void ProfileScreenState::setPhone(const QString &v)
{
    set(m_phone, v);
}

void ProfileScreenState::setPosition(const QString &v)
{
    set(m_position, v);
}

void ProfileScreenState::say(const QString &text)
{
    if (m_ctx)
        m_ctx->get<Snackbar>().show(text);
}

QCoro::Task<> ProfileScreenState::loadTask()
{
    if (!m_ctx)
        co_return;
    QPointer<ProfileScreenState> self(this);
    const std::optional<UserProfile> profile = co_await StaffEndpoints::of(*m_ctx).loadMyProfile();
    if (!self)
        co_return;
    if (profile) {
        m_name = profile->name;
        m_phone = displayPhone(profile->phone);
        m_position = profile->position;
        m_avatarUrl = profile->avatarUrl;
        m_email = profile->email;
        m_role = profile->role;
    }
    m_loading = false;
    Q_EMIT changed();
    Q_EMIT loaded();
}

QCoro::Task<> ProfileScreenState::saveTask()
{
    if (!m_ctx || m_saving)
        co_return;
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        say(QStringLiteral("Ismni kiriting"));
        co_return;
    }
    QPointer<ProfileScreenState> self(this);
    m_saving = true;
    Q_EMIT changed();
    const WriteResult result =
        co_await StaffEndpoints::of(*m_ctx).updateMyProfile(name, m_phone.trimmed(), m_position.trimmed());
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT changed();
    if (!result.ok) {
        say(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    try {
        co_await m_ctx->get<AuthController>().updateActiveName(name);
    } catch (const std::exception &) {
        // The server has the new name; the device shows it from the next sign-in.
    }
    if (self)
        say(QStringLiteral("Saqlandi"));
}

QCoro::Task<> ProfileScreenState::changeAvatarTask()
{
    if (!m_ctx || m_uploading)
        co_return;
    QPointer<ProfileScreenState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    const QVariantMap sheet{{QStringLiteral("cameraAvailable"), ctx->get<ImagePicker>().hasCamera()}};
    const QVariant choice = Navigator::plain(
        co_await ctx->get<Navigator>().push(Routes::url(Routes::AvatarSourceSheet), sheet, Navigator::Sheet));
    if (!self || !ctx)
        co_return;
    const bool number = choice.typeId() == QMetaType::Int || choice.typeId() == QMetaType::Double;
    const int source = number ? choice.toInt() : -1;
    if (source != ImagePicker::Camera && source != ImagePicker::Gallery)
        co_return;
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx->get<ImagePicker>().pick(ImagePicker::Source(source), kImageQuality, kImageMaxWidth);
    if (!self || !ctx || !picked)
        co_return;

    m_uploading = true;
    Q_EMIT changed();
    const std::optional<QString> url = co_await StaffEndpoints::of(*ctx).uploadAvatar(picked->path);
    // The picked file is a scaled copy made for this upload.
    if (!picked->path.isEmpty())
        QFile::remove(picked->path);
    if (!self)
        co_return;
    m_uploading = false;
    if (url)
        m_avatarUrl = *url;
    Q_EMIT changed();
    say(url ? QStringLiteral("Rasm yangilandi") : QStringLiteral("Rasm yuklanmadi"));
}

QCoro::Task<> ProfileScreenState::changePasswordTask()
{
    if (!m_ctx)
        co_return;
    QPointer<ProfileScreenState> self(this);
    QPointer<AppContext> ctx = m_ctx;
    const QVariant answer = Navigator::plain(
        co_await ctx->get<Navigator>().push(Routes::url(Routes::PasswordDialog), {}, Navigator::Dialog));
    if (!self || !ctx || answer.typeId() != QMetaType::QVariantMap)
        co_return;
    const QVariantMap typed = answer.toMap();
    const WriteResult result = co_await StaffEndpoints::of(*ctx).changePassword(
        typed.value(QStringLiteral("current")).toString(), typed.value(QStringLiteral("next")).toString());
    if (!self)
        co_return;
    say(result.ok ? QStringLiteral("Parol o'zgartirildi") : result.error.value_or(QStringLiteral("Xato")));
}
