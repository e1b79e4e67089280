#include "core/routes.h"

#include <array>
#include <utility>

namespace {
// Where each route's QML lives in the modules' resources.
constexpr std::array kTable{
    std::pair{Routes::Main, "App/Main.qml"},
    std::pair{Routes::RouteFrame, "Core/RouteFrame.qml"},
    std::pair{Routes::ConfirmDialog, "Core/ConfirmDialog.qml"},
    std::pair{Routes::UpdateDialog, "Core/UpdateDialog.qml"},
    std::pair{Routes::Account, "Profile/AccountScreen.qml"},
    std::pair{Routes::AvatarSourceSheet, "Profile/AvatarSourceSheet.qml"},
    std::pair{Routes::PasswordDialog, "Profile/PasswordDialog.qml"},
    std::pair{Routes::DeviceRemoveDialog, "Profile/DeviceRemoveDialog.qml"},
    std::pair{Routes::Employees, "Employees/EmployeesScreen.qml"},
    std::pair{Routes::Attendance, "Attendance/AttendanceScreen.qml"},
    std::pair{Routes::Salary, "Salary/SalaryScreen.qml"},
    std::pair{Routes::Currencies, "Cash/CurrenciesScreen.qml"},
    std::pair{Routes::Settings, "Settings/SettingsScreen.qml"},
    std::pair{Routes::ImportResultDialog, "Documents/ImportResultDialog.qml"},
    std::pair{Routes::Profile, "Profile/ProfileScreen.qml"},
    std::pair{Routes::Devices, "Profile/DevicesScreen.qml"},
    std::pair{Routes::Fiscal, "Fiscal/FiscalScreen.qml"},
    std::pair{Routes::SetPinDialog, "Settings/SetPinDialog.qml"},
    std::pair{Routes::RingtoneDialog, "Settings/RingtoneDialog.qml"},
    std::pair{Routes::LabelSizeDialog, "Settings/LabelSizeDialog.qml"},
    std::pair{Routes::TelegramLinkDialog, "Settings/TelegramLinkDialog.qml"},
    std::pair{Routes::AiImport, "Ai/AiImportScreen.qml"},
};
} // namespace

QUrl Routes::url(Route route)
{
    for (const auto &[name, path] : kTable) {
        if (name == route)
            return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/") + QLatin1String(path));
    }
    return {};
}
