#include "platform/system_installer_launcher.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_WIN
// clang-format off
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>
// clang-format on

namespace {
// True when the file carries a valid Authenticode signature that chains to
// a root the system trusts.
bool signatureTrusted(const QString &path)
{
    const std::wstring file = path.toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();

    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return status == ERROR_SUCCESS;
}
} // namespace
#endif

std::optional<QString> SystemInstallerLauncher::launch(const QString &path)
{
#ifdef Q_OS_WIN
    if (!signatureTrusted(path)) {
        QFile::remove(path);
        return QStringLiteral("o'rnatuvchining imzosi tasdiqlanmadi");
    }
    if (!QProcess::startDetached(path, {}))
        return QStringLiteral("o'rnatuvchi ishga tushmadi");
    return std::nullopt;
#else
    return InstallerLauncher::launch(path);
#endif
}
