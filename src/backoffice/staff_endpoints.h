#pragma once

#include "backoffice/endpoint_family.h"
#include "backoffice/records/record_reader.h"
#include "backoffice/records/salary_entry.h"
#include "backoffice/records/staff_member.h"
#include "backoffice/records/staff_user.h"
#include "backoffice/records/user_profile.h"
#include "backoffice/write_request.h"

#include <optional>

// A new user of the organisation.
struct NewUser
{
    QString email;
    QString name;
    QString password;
    std::optional<QString> position;
    QString role;
    double salaryPercent = 0;
    std::optional<QString> salaryWarehouseId; // sent as null when none

    // {"name", "email", "password", "role", "position"?, "salaryPercent", "salaryWarehouseId"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A change to a user; no name or password leaves them unchanged.
struct UserEdit
{
    std::optional<QString> name;
    std::optional<QString> password;
    QString position;
    QString role;
    double salaryPercent = 0;
    std::optional<QString> salaryWarehouseId; // sent as null when none

    // {"name"?, "role", "position", "salaryPercent", "password"?, "salaryWarehouseId"}
    OrderedJson toJson() const;
};

// Money paid out of a user's salary.
struct SalaryPay
{
    QString userId;
    double amount = 0;

    // {"userId", "amount"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
};

// A day's attendance of one user; `day` is "yyyy-MM-dd".
struct WorkSessionSave
{
    QString userId;
    QString day;
    QString checkIn;
    QString checkOut;

    // {"userId", "day", "checkIn", "checkOut"}
    OrderedJson toJson() const;
    QByteArray keyContent() const { return toJson().keyContent(); }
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

    // Empty on any failure.
    QCoro::Task<QList<StaffUser>> loadUserList();
    // The same, none when the list could not be read.
    QCoro::Task<records::ListRead<StaffUser>> readUserList();
    // The staff list as records; none when it could not be read.
    QCoro::Task<records::ListRead<StaffMember>> loadStaff();
    QCoro::Task<WriteResult> createUser(NewUser user, ActionKey key = {});
    QCoro::Task<WriteResult> updateUser(RecordChange<UserEdit> edit, ActionKey key = {});
    // The same writes from their parts.
    QCoro::Task<WriteResult> createUser(QString email, QString name, QString password,
                                        std::optional<QString> position, QString role, double salaryPercent,
                                        std::optional<QString> salaryWarehouseId, ActionKey key = {});
    // No password given leaves it unchanged.
    QCoro::Task<WriteResult> updateUser(QString id, std::optional<QString> name,
                                        std::optional<QString> password, QString position, QString role,
                                        double salaryPercent, std::optional<QString> salaryWarehouseId,
                                        ActionKey key = {});

    // None when the list could not be read.
    QCoro::Task<records::ListRead<SalaryEntry>> loadSalaryList();
    // None when the read failed; a missing "data" is no payments.
    QCoro::Task<std::optional<SalaryHistory>> loadSalaryHistory(QString userId);
    // What each user is still owed, from the same rows; none on a failure.
    QCoro::Task<records::ListRead<SalaryBalance>> loadSalaryBalances();
    QCoro::Task<WriteResult> paySalary(SalaryPay pay, ActionKey key = {});
    QCoro::Task<WriteResult> paySalary(QString userId, double amount, ActionKey key = {});

    // `month` is "yyyy-MM"; `day` is "yyyy-MM-dd".
    // None when the month could not be read.
    QCoro::Task<std::optional<WorkMonth>> loadWorkMonth(QString month);
    QCoro::Task<WriteResult> saveWorkSession(WorkSessionSave session, ActionKey key = {});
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

namespace replies {
// An upload's top-level "url"; none when the upload failed or gave no text.
std::optional<QString> uploadedUrl(const Reply &reply);
// "data": the payments, beside "total"; none when either cannot be read.
std::optional<SalaryHistory> salaryHistory(const Reply &reply);
// "data": the sessions, beside "employees"; none when either cannot be read.
std::optional<WorkMonth> workMonth(const Reply &reply);
// Only "data"."linked": true of a 200 is linked.
bool telegramLinked(const Reply &reply);
// "data"."link" as a text; none otherwise.
std::optional<QString> telegramLink(const Reply &reply);
} // namespace replies
