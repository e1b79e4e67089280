#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/salary_entry.h"
#include "backoffice/records/staff_member.h"
#include "backoffice/records/staff_user.h"
#include "backoffice/records/user_profile.h"

#include <optional>

struct WorkSessions
{
    Q_GADGET
    Q_PROPERTY(QJsonArray employees MEMBER employees)
    Q_PROPERTY(QJsonArray sessions MEMBER sessions)
public:
    QJsonArray employees;
    QJsonArray sessions;
};

// The signed-in user's profile, password, avatar and Telegram link; the
// organisation's users, salaries, attendance and settings.
class StaffEndpoints : public EndpointFamily<StaffEndpoints>
{
public:
    using EndpointFamily::EndpointFamily;

    QCoro::Task<std::optional<UserProfile>> loadMyProfile();
    QCoro::Task<WriteResult> updateMyProfile(QString name, QString phone, QString position,
                                             ActionKey key = {});
    QCoro::Task<WriteResult> changePassword(QString currentPassword, QString newPassword, ActionKey key = {});
    // The address of the stored file, or none (also when the file cannot be read).
    QCoro::Task<std::optional<QString>> uploadAvatar(QString path, ActionKey key = {});

    QCoro::Task<QJsonArray> loadUsers();
    // The same list as records; empty on any failure.
    QCoro::Task<QList<StaffUser>> loadUserList();
    // The staff list as records; none when it could not be read.
    QCoro::Task<records::ListRead<StaffMember>> loadStaff();
    QCoro::Task<WriteResult> createUser(QString email, QString name, QString password,
                                        std::optional<QString> position, QString role, double salaryPercent,
                                        std::optional<QString> salaryWarehouseId, ActionKey key = {});
    // No password given leaves it unchanged.
    QCoro::Task<WriteResult> updateUser(QString id, std::optional<QString> name,
                                        std::optional<QString> password, QString position, QString role,
                                        double salaryPercent, std::optional<QString> salaryWarehouseId,
                                        ActionKey key = {});

    QCoro::Task<QJsonArray> loadSalaries();
    // The same as records; none when the list could not be read.
    QCoro::Task<records::ListRead<SalaryEntry>> loadSalaryList();
    // None when the read failed; a missing "data" is no payments.
    QCoro::Task<std::optional<SalaryHistory>> loadSalaryHistory(QString userId);
    // What each user is still owed, from the same rows; none on a failure.
    QCoro::Task<records::ListRead<SalaryBalance>> loadSalaryBalances();
    QCoro::Task<WriteResult> paySalary(QString userId, double amount, ActionKey key = {});

    // `month` is "yyyy-MM"; `day` is "yyyy-MM-dd".
    QCoro::Task<WorkSessions> loadWorkSessions(QString month);
    // The same month as records; none when it could not be read.
    QCoro::Task<std::optional<WorkMonth>> loadWorkMonth(QString month);
    QCoro::Task<WriteResult> saveWorkSession(QString userId, QString day, QString checkIn, QString checkOut,
                                             ActionKey key = {});

    QCoro::Task<bool> telegramLinked();
    // The address that connects the user's Telegram, or none.
    QCoro::Task<std::optional<QString>> telegramLink(ActionKey key = {});
    // The outcome is not reported; callers read telegramLinked() again.
    QCoro::Task<> telegramUnlink(ActionKey key = {});

    QCoro::Task<std::optional<OrgSettings>> orgSettings();
    // Sends only the settings given.
    QCoro::Task<bool> updateOrgSettings(OrgSettingsChange changes, ActionKey key = {});
};
