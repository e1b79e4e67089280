/*
 * Checks an installer's signature before running it. launch() asks signatureOf() first: an
 * unchecked result goes to the base class, a rejected file is deleted, and an accepted one runs as
 * a detached process. The result is an error text, or no value once the installer has started.
 */
#include "platform/system_installer_launcher.h"

#include <QFile>
#include <QProcess>

#ifdef Q_OS_WIN
// clang-format off
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>
#include <wincrypt.h>
// clang-format on

namespace {
QString signerName(HANDLE state)
{
    // Each lookup needs the one before it, so a missing link gives an empty name. Index 0 picks
    // the first signer and, in its chain, the signing certificate itself.
    CRYPT_PROVIDER_DATA *provider = WTHelperProvDataFromStateData(state);
    CRYPT_PROVIDER_SGNR *signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT *cert = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
    if (!cert || !cert->pCert)
        return {};
    wchar_t name[512] = {};
    CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, DWORD(std::size(name)));
    return QString::fromWCharArray(name);
}
} // namespace
#endif

SystemInstallerLauncher::SystemInstallerLauncher(AppContext &ctx)
    : SystemInstallerLauncher(ctx, QStringLiteral(DORVEXA_INSTALLER_PUBLISHER))
{
}

SystemInstallerLauncher::SystemInstallerLauncher(AppContext &ctx, QString publisher)
    : InstallerLauncher(ctx)
    , m_publisher(std::move(publisher))
{
}

SystemInstallerLauncher::Signature SystemInstallerLauncher::signatureOf(const QString &path) const
{
#ifdef Q_OS_WIN
    // fileInfo keeps only a pointer into this string, so it has to outlive both WinVerifyTrust
    // calls.
    const std::wstring file = path.toStdWString();
    WINTRUST_FILE_INFO fileInfo{};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = file.c_str();

    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_SAFER_FLAG | WTD_REVOCATION_CHECK_CHAIN;

    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    Signature s;
    s.checked = true;
    s.trusted = status == ERROR_SUCCESS;
    // The signer is read from the state the verify call left open, so this must come before the
    // close below.
    if (s.trusted)
        s.signer = signerName(data.hWVTStateData);
    // Verifying leaves its state allocated whatever the verdict; a second call with the same data
    // and the close action frees it.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return s;
#else
    Q_UNUSED(path);
    return {};
#endif
}

bool SystemInstallerLauncher::start(const QString &path)
{
    return QProcess::startDetached(path, {});
}

std::optional<QString> SystemInstallerLauncher::launch(const QString &path)
{
    const Signature signature = signatureOf(path);
    if (!signature.checked)
        return InstallerLauncher::launch(path);
    // The name comparison is exact, case included. An empty m_publisher skips that comparison, but
    // not the trust check.
    if (!signature.trusted || (!m_publisher.isEmpty() && signature.signer != m_publisher)) {
        QFile::remove(path);
        return kUntrusted;
    }
    if (!start(path))
        return QStringLiteral("o'rnatuvchi ishga tushmadi");
    return std::nullopt;
}
