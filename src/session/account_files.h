#pragma once

#include <QString>

class AppContext;
struct AuthUser;

// Files an account keeps on this computer (the assistant's conversation...),
// in a folder of its own in the application-data folder, so the next account
// signed in here never reads them. The folder goes when the account signs
// out or is removed from this computer.
namespace AccountFiles {

// The account's folder (not created); its name is a digest of the user and
// organisation ids, so no id from the server steers the path.
QString folder(const QString &dataDir, const AuthUser &user);
// The path of `name` in the folder of the account signed in now; empty when
// nobody is.
QString pathFor(AppContext &ctx, const QString &name);
// Deletes the account's folder with what it holds; failures are ignored.
void remove(const QString &dataDir, const AuthUser &user);

} // namespace AccountFiles
