#pragma once

#include <QString>

// The app's data folder and its files are the user's alone: other local
// users read neither the queued sales and the catalogue nor the secure
// store. On Linux and macOS the folder is 0700 and the files 0600; on
// Windows the folder lies in the user's profile, whose access list already
// keeps others out, and these change nothing.
namespace privatefiles {

// Makes the folder and its parents when missing and closes the folder itself
// to others, also when it was made before; false when it cannot be made.
bool makeFolder(const QString &path);
// Closes an existing file to others; a missing one is left missing.
void restrict(const QString &file);

} // namespace privatefiles
