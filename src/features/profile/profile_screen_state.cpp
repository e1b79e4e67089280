/*
 * Holds the editable profile: a load fills the fields, the setters change them as the user types,
 * and a save sends name, phone and position together. The picture and the password go to the
 * server on their own, outside that save. The fields share one changed() signal. Each task tests
 * the alive token after its waits, as the screen may be gone by then, and the saving and uploading
 * flags turn away a second run while one is under way.
 */
#include "features/profile/profile_screen_state.h"

#include "backoffice/staff_endpoints.h"
#include "core/app_context.h"
#include "core/navigator.h"
#include "core/phone_input.h"
#include "core/routes.h"
#include "core/snackbar.h"
#include "platform/image_picker.h"
#include "session/auth_controller.h"

#include <QFile>
#include <QJSValue>
#include <QVariantMap>

namespace {

// A stored number such as "998901234567" in the grouped form the field keeps.
QString displayPhone(const QString &stored)
{
    // The whole number is passed as one edit of an empty value, so a loaded phone gets its
    // grouping from the formatter itself.
    return UzPhoneFormatter::formatEditUpdate({}, {stored, int(stored.size())}).text;
}

} // namespace

// Setting an equal value emits nothing, which keeps a two-way bound field from echoing its own
// text back and forth.
void ProfileScreenState::set(QString &field, const QString &v)
{
    if (field == v)
        return;
    field = v;
    Q_EMIT changed();
}

// The setters keep the text untrimmed, so a blank typed between two words survives; saveTask trims
// what it sends.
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

QCoro::Task<> ProfileScreenState::loadTask()
{
    const auto alive = this->alive();
    setLoading(true);
    const std::optional<UserProfile> profile = co_await StaffEndpoints::of(this->ctx()).loadMyProfile();
    if (!alive)
        co_return;
    // Blank fields in place of a profile that did not come would be saved over it.
    if (!profile) {
        // The fields keep what they held before the load.
        readFailed();
        Q_EMIT changed();
        co_return;
    }
    // Assigned directly and not through the setters, so the page gets one changed() with all
    // fields in place.
    m_name = profile->name;
    m_phone = displayPhone(profile->phone);
    m_position = profile->position;
    m_avatarUrl = profile->avatarUrl;
    m_email = profile->email;
    m_role = profile->role;
    readDone(false);
    Q_EMIT changed();
    // Sent on success only, and after changed(), so a listener finds the new values.
    Q_EMIT loaded();
}

QCoro::Task<> ProfileScreenState::saveTask()
{
    if (m_saving)
        co_return;
    const QString name = m_name.trimmed();
    // Checked before the flag is raised, so this exit has nothing to reset. A name of blanks alone
    // counts as empty.
    if (name.isEmpty()) {
        snack(QStringLiteral("Ismni kiriting"));
        co_return;
    }
    const auto alive = this->alive();
    m_saving = true;
    Q_EMIT changed();
    const WriteResult result =
        co_await StaffEndpoints::of(ctx()).updateMyProfile(name, m_phone.trimmed(), m_position.trimmed());
    if (!alive)
        co_return;
    // Lowered before the result is looked at, so a refused save can be tried again.
    m_saving = false;
    Q_EMIT changed();
    if (!result.ok) {
        snack(result.error.value_or(QStringLiteral("Xato")));
        co_return;
    }
    try {
        co_await ctx().get<AuthController>().updateActiveName(name);
    } catch (const std::exception &) {
        // The server has the new name; the device shows it from the next sign-in.
    }
    if (alive)
        snack(QStringLiteral("Saqlandi"));
}

QCoro::Task<> ProfileScreenState::changeAvatarTask()
{
    if (m_uploading)
        co_return;
    const auto alive = this->alive();
    // The context may go away while the sheet or the picker is open, so it is held weakly and
    // tested before each later use.
    QPointer<AppContext> ctx = &this->ctx();
    const QVariantMap sheet{{QStringLiteral("cameraAvailable"), ctx->get<ImagePicker>().hasCamera()}};
    const std::optional<int> choice = co_await open<int>(Routes::AvatarSourceSheet, sheet, Navigator::Sheet);
    if (!alive || !ctx)
        co_return;
    // A sheet closed without a choice gives -1; only the two sources named below go on to the
    // picker.
    const int source = choice.value_or(-1);
    if (source != ImagePicker::Camera && source != ImagePicker::Gallery)
        co_return;
    const std::optional<ImagePicker::Picked> picked =
        co_await ctx->get<ImagePicker>().pick(ImagePicker::Source(source), kImageQuality, kImageMaxWidth);
    if (!alive || !ctx || !picked)
        co_return;

    // Raised only once a picture is picked, so leaving the sheet or the picker has no flag to
    // undo.
    m_uploading = true;
    Q_EMIT changed();
    const std::optional<QString> url = co_await StaffEndpoints::of(*ctx).uploadAvatar(picked->path);
    // The picked file is a scaled copy made for this upload.
    if (!picked->path.isEmpty())
        QFile::remove(picked->path);
    // Tested after the file is removed, so the copy is deleted even if the screen closed during
    // the upload.
    if (!alive)
        co_return;
    m_uploading = false;
    // A failed upload leaves the former picture in place.
    if (url)
        m_avatarUrl = *url;
    Q_EMIT changed();
    snack(url ? QStringLiteral("Rasm yangilandi") : QStringLiteral("Rasm yuklanmadi"));
}

QCoro::Task<> ProfileScreenState::changePasswordTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const std::optional<QVariantMap> answer =
        co_await open<QVariantMap>(Routes::PasswordDialog, {}, Navigator::Dialog);
    if (!alive || !ctx || !answer)
        co_return;
    const QVariantMap typed = *answer;
    // The dialog must answer with the keys "current" and "next"; a missing one is sent as an empty
    // text. Neither password is kept in a member.
    const WriteResult result = co_await StaffEndpoints::of(*ctx).changePassword(
        typed.value(QStringLiteral("current")).toString(), typed.value(QStringLiteral("next")).toString());
    if (!alive)
        co_return;
    snack(result.ok ? QStringLiteral("Parol o'zgartirildi") : result.error.value_or(QStringLiteral("Xato")));
}
