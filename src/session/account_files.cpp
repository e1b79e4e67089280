/*
 * Works out where an account's files lie and deletes them. Both pathFor and remove go through
 * folder(), so a change to how the name is made would leave existing folders out of reach of both.
 */
#include "session/account_files.h"

#include "core/app_context.h"
#include "session/auth_controller.h"

#include <QCryptographicHash>
#include <QDir>

namespace AccountFiles {

QString folder(const QString &dataDir, const AuthUser &user)
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(user.organizationId.toUtf8());
    // Keeps the ids apart: without it "ab" with "c" and "a" with "bc" would share a folder.
    digest.addData(QByteArrayView("\n"));
    digest.addData(user.id.toUtf8());
    const QString name = QString::fromLatin1(digest.result().toHex().left(32));
    return dataDir + QStringLiteral("/accounts/") + name;
}

QString pathFor(AppContext &ctx, const QString &name)
{
    const std::optional<AuthUser> &user = ctx.get<AuthController>().state().user;
    const QString dataDir = ctx.options().dataDir;
    if (!user || dataDir.isEmpty())
        return {};
    return folder(dataDir, *user) + u'/' + name;
}

void remove(const QString &dataDir, const AuthUser &user)
{
    // With an empty dataDir the path would start at "/accounts/", outside the application's data.
    if (dataDir.isEmpty())
        return;
    QDir(folder(dataDir, user)).removeRecursively();
}

} // namespace AccountFiles
