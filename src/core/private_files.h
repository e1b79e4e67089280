#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFileDevice;

// The app's data folder and its files are the user's alone: other local
// users read neither the queued sales and the catalogue nor the secure
// store. On Linux and macOS the folder is 0700 and the files 0600; on
// Windows the folder lies in the user's profile, whose access list already
// keeps others out, and these change nothing.
//
// The same goes for what the app puts in the system's temporary folder
// (exports with purchase prices, installers, chat media, pictures): it goes
// into a folder of the app's own there, 0700, and the files it writes
// itself are 0600.
namespace privatefiles {

// Makes the folder and its parents when missing and closes the folder itself
// to others, also when it was made before; false when it cannot be made.
bool makeFolder(const QString &path);
// Closes an existing file to others; a missing one is left missing.
void restrict(const QString &file);
// Closes a file just opened for writing to others, before its first byte.
void restrict(QFileDevice &open);
// Writes the whole file or nothing, closed to others from its first byte,
// so a failed write never leaves a torn file under the name. The reason
// when it fails.
std::optional<QString> save(const QString &file, const QByteArray &bytes);

// Where the app's temporary folder is wanted: one per user in the system's
// temporary folder.
QString defaultTempFolder();
// `wanted` (the default when empty), ready for files only this user reads:
// made 0700 when missing; when what lies there is not a folder of this
// user's (a link or a folder someone else made in the shared temporary
// folder), it is left alone and a fresh folder beside it serves for the rest
// of the process. Empty when no folder can be had.
QString tempFolder(const QString &wanted);

} // namespace privatefiles
