/*
 * Covers the user's own profile, password, avatar and Telegram link, the staff list, salaries,
 * work sessions and the organisation's settings. Replies with more than one part, such as a list
 * beside a total, are read by the replies functions, which give none unless every needed part is
 * readable; plain records go through the shared readers. Writes shown to the user are judged by a
 * rule from shortRule(), while the avatar, Telegram and settings writes take the bare Reply and
 * reduce it to a value, a bool or nothing. Overloads with loose arguments build the request struct
 * and await its overload.
 */
#include "backoffice/staff_endpoints.h"

#include "backoffice/records/record_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>

namespace {
const QString kMe = QStringLiteral("/api/users/me");
const QString kTelegram = QStringLiteral("/api/users/me/telegram-link");

// Shared base for the judged writes: the short network text plus the action's own fallback.
// `created` is passed by the POSTs that add a user, a payment or a work session; the PATCH and PUT
// calls leave it false.
WriteRule shortRule(QString fallback, bool created = false)
{
    WriteRule r;
    r.fallback = std::move(fallback);
    r.network = WriteRule::kNetworkShort;
    if (created)
        r.created();
    return r;
}

// A file name inside a quoted header parameter: quotes and line breaks
// escaped as browsers do.
QByteArray quotedFileName(const QString &name)
{
    QByteArray out = name.toUtf8();
    // A raw quote would end the file name early and a line break would end the header itself. The
    // name a"b.png goes out as a%22b.png.
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return out;
}
} // namespace

std::optional<QString> replies::uploadedUrl(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    // The address stands at the top level of the body, not under "data".
    return json::textOpt(reply.object(), QStringLiteral("url"));
}

std::optional<SalaryHistory> replies::salaryHistory(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const auto payments = payloadList(reply.object(), QStringLiteral("data"));
    const auto total = payloadNumber(reply.object(), QStringLiteral("total"));
    if (!payments || !total)
        return std::nullopt;
    // One unreadable payment drops the whole history: nine rows out of ten beside the full total
    // would not add up.
    std::optional<QList<SalaryPayment>> read = readRecordsOpt<SalaryPayment>(*payments);
    if (!read)
        return std::nullopt;
    return SalaryHistory{*read, *total};
}

std::optional<WorkMonth> replies::workMonth(const Reply &reply)
{
    if (reply.failed || reply.status != 200 || !reply.isObject())
        return std::nullopt;
    const auto sessions = payloadList(reply.object(), QStringLiteral("data"));
    const auto employees = payloadList(reply.object(), QStringLiteral("employees"));
    // Both lists are needed; sessions without the employees give no month at all.
    if (!sessions || !employees)
        return std::nullopt;
    auto readSessions = readRecordsOpt<WorkSession>(*sessions);
    auto readEmployees = readRecordsOpt<WorkEmployee>(*employees);
    if (!readSessions || !readEmployees)
        return std::nullopt;
    // The employees come first in the struct, although the sessions are read first above.
    return WorkMonth{std::move(*readEmployees), std::move(*readSessions)};
}

bool replies::telegramLinked(const Reply &reply)
{
    if (reply.failed || reply.status != 200)
        return false;
    // A "data" that is absent or no object becomes an empty object, whose "linked" is undefined
    // and so not equal to true. False therefore covers both "not linked" and "not known", unlike
    // replies::saleVoided(), which keeps the two apart.
    return reply.data().value_or(QJsonValue()).toObject().value(QStringLiteral("linked")) == QJsonValue(true);
}

std::optional<QString> replies::telegramLink(const Reply &reply)
{
    if (const auto data = readObjectOpt(reply))
        return json::textOpt(*data, QStringLiteral("link"));
    return std::nullopt;
}

QCoro::Task<std::optional<UserProfile>> StaffEndpoints::loadMyProfile()
{
    co_return records::readOneOf<UserProfile>(co_await frame().get(kMe));
}

QCoro::Task<WriteResult> StaffEndpoints::updateMyProfile(QString name, QString phone, QString position,
                                                         ActionKey key)
{
    // All three fields are sent on each save, so the caller must pass the current value of those
    // the user left alone.
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("name"), name)
        .add(QStringLiteral("phone"), phone)
        .add(QStringLiteral("position"), position);
    co_return co_await frame().patch(kMe, body, shortRule(QStringLiteral("Saqlanmadi")), key);
}

// Shares its address with the profile; the verb alone tells the two apart, PATCH for the profile
// and PUT for the password.
QCoro::Task<WriteResult> StaffEndpoints::changePassword(QString currentPassword, QString newPassword,
                                                        ActionKey key)
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("currentPassword"), currentPassword)
        .add(QStringLiteral("newPassword"), newPassword);
    co_return co_await frame().put(kMe, body, shortRule(QStringLiteral("O'zgartirilmadi")), key);
}

QCoro::Task<std::optional<QString>> StaffEndpoints::uploadAvatar(QString path, ActionKey key)
{
    auto file = std::make_unique<QFile>(path);
    // A folder, a missing file or one that cannot be opened ends here, before any request is made.
    if (!QFileInfo(path).isFile() || !file->open(QIODevice::ReadOnly))
        co_return std::nullopt;

    const QString name = QFileInfo(path).fileName();
    // The type comes from the extension alone, not from the content: me.png gives image/png, and
    // an unknown extension gives application/octet-stream.
    const QString mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    QHttpPart kind;
    kind.setHeader(QNetworkRequest::ContentDispositionHeader, QByteArray(R"(form-data; name="kind")"));
    kind.setBody(QByteArrayLiteral("avatar"));
    // Parts go out in the order they are appended, so "kind" precedes the file.
    form->append(kind);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentTypeHeader, mime.toUtf8());
    // For me.png this makes form-data; name="file"; filename="me.png", with the closing quote
    // added last.
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArray(R"(form-data; name="file"; filename=")") + quotedFileName(name) + '"');
    // The part only borrows the device and reads it while the form is being sent, so the file has
    // to live as long as the form.
    part.setBodyDevice(file.get());
    // Hands the file to the form, which deletes its children. release() keeps the unique_ptr from
    // deleting it as well, and must come after the get() above, which would otherwise return null.
    file.release()->setParent(form.get());
    form->append(part);

    // Ownership of the form, and of the file with it, moves into the call; neither may be used
    // afterwards.
    const Reply reply = co_await frame().uploadMultipart(QStringLiteral("/api/upload"), std::move(form), key);
    co_return replies::uploadedUrl(reply);
}

QCoro::Task<QList<StaffUser>> StaffEndpoints::loadUserList()
{
    co_return records::readListOf<StaffUser>(co_await frame().get(QStringLiteral("/api/users")));
}

// Asks for the same list as loadUserList() but returns a ListRead instead of a bare list.
// loadStaff() reads that address too, into another record type.
QCoro::Task<records::ListRead<StaffUser>> StaffEndpoints::readUserList()
{
    co_return records::readListRead<StaffUser>(co_await frame().get(QStringLiteral("/api/users")));
}

QCoro::Task<records::ListRead<StaffMember>> StaffEndpoints::loadStaff()
{
    co_return records::readListRead<StaffMember>(co_await frame().get(QStringLiteral("/api/users")));
}

OrderedJson NewUser::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // The two optional fields differ: an unset position is left out, while an unset warehouse is
    // sent as an explicit null.
    body.add(QStringLiteral("name"), name)
        .add(QStringLiteral("email"), email)
        .add(QStringLiteral("password"), password)
        .add(QStringLiteral("role"), role)
        .add(QStringLiteral("position"), OrderedJson::opt(position))
        .add(QStringLiteral("salaryPercent"), salaryPercent)
        .add(QStringLiteral("salaryWarehouseId"), OrderedJson::orNull(salaryWarehouseId));
    return body;
}

OrderedJson UserEdit::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // An unset name or password is left out, so an edit that does not concern the password never
    // mentions it. The warehouse is stated each time, with null for none.
    body.add(QStringLiteral("name"), OrderedJson::opt(name))
        .add(QStringLiteral("role"), role)
        .add(QStringLiteral("position"), position)
        .add(QStringLiteral("salaryPercent"), salaryPercent)
        .add(QStringLiteral("password"), OrderedJson::opt(password))
        .add(QStringLiteral("salaryWarehouseId"), OrderedJson::orNull(salaryWarehouseId));
    return body;
}

OrderedJson SalaryPay::toJson() const
{
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("userId"), userId).add(QStringLiteral("amount"), amount);
    return body;
}

OrderedJson WorkSessionSave::toJson() const
{
    OrderedJson body = OrderedJson::object();
    // Day and times are texts sent just as given; their format is up to the caller.
    body.add(QStringLiteral("userId"), userId)
        .add(QStringLiteral("day"), day)
        .add(QStringLiteral("checkIn"), checkIn)
        .add(QStringLiteral("checkOut"), checkOut);
    return body;
}

QCoro::Task<WriteResult> StaffEndpoints::createUser(NewUser user, ActionKey key)
{
    const OrderedJson body = user.toJson();
    WriteRule rule = shortRule(QStringLiteral("Saqlanmadi"), true);
    // The user form has its own text for a refusal that is about administrator rights;
    // updateUser() sets none.
    rule.adminText = QStringLiteral("Faqat administrator");
    rule.adminFirst = true;
    co_return co_await frame().post(QStringLiteral("/api/users"), body, rule, key);
}

QCoro::Task<WriteResult> StaffEndpoints::updateUser(RecordChange<UserEdit> edit, ActionKey key)
{
    const OrderedJson body = edit.toJson();
    co_return co_await frame().patch(QStringLiteral("/api/users/") + RepositoryFrame::seg(edit.id), body,
                                     shortRule(QStringLiteral("Saqlanmadi")), key);
}

QCoro::Task<WriteResult> StaffEndpoints::createUser(QString email, QString name, QString password,
                                                    std::optional<QString> position, QString role,
                                                    double salaryPercent,
                                                    std::optional<QString> salaryWarehouseId, ActionKey key)
{
    // Filled by position, in the struct's field order. Email, name and password are all QString,
    // so swapping two of them would still compile and store the wrong values.
    const NewUser request{email, name, password, position, role, salaryPercent, salaryWarehouseId};
    co_return co_await createUser(request, key);
}

QCoro::Task<WriteResult> StaffEndpoints::updateUser(QString id, std::optional<QString> name,
                                                    std::optional<QString> password, QString position,
                                                    QString role, double salaryPercent,
                                                    std::optional<QString> salaryWarehouseId, ActionKey key)
{
    // The inner braces are the UserEdit, again by position: name and password share one type,
    // position and role another, so the compiler does not catch a swap.
    const RecordChange<UserEdit> request{id,
                                         {name, password, position, role, salaryPercent, salaryWarehouseId}};
    co_return co_await updateUser(request, key);
}

QCoro::Task<records::ListRead<SalaryEntry>> StaffEndpoints::loadSalaryList()
{
    co_return records::readListRead<SalaryEntry>(co_await frame().get(QStringLiteral("/api/salary")));
}

// Reads the address of loadSalaryList() into a different record; paySalary() posts to it as well.
QCoro::Task<records::ListRead<SalaryBalance>> StaffEndpoints::loadSalaryBalances()
{
    co_return records::readListRead<SalaryBalance>(co_await frame().get(QStringLiteral("/api/salary")));
}

QCoro::Task<std::optional<SalaryHistory>> StaffEndpoints::loadSalaryHistory(QString userId)
{
    const QueryItems query = Query().add(QStringLiteral("userId"), userId);
    const Reply reply = co_await frame().get(QStringLiteral("/api/salary/history"), query);
    co_return replies::salaryHistory(reply);
}

// When a payment is repeated after a lost answer, passing the same key lets the server recognise
// it as the same action.
QCoro::Task<WriteResult> StaffEndpoints::paySalary(SalaryPay pay, ActionKey key)
{
    const OrderedJson body = pay.toJson();
    co_return co_await frame().post(QStringLiteral("/api/salary"), body,
                                    shortRule(QStringLiteral("Berilmadi"), true), key);
}

QCoro::Task<WriteResult> StaffEndpoints::paySalary(QString userId, double amount, ActionKey key)
{
    const SalaryPay request{userId, amount};
    co_return co_await paySalary(request, key);
}

QCoro::Task<std::optional<WorkMonth>> StaffEndpoints::loadWorkMonth(QString month)
{
    const QueryItems query = Query().add(QStringLiteral("month"), month);
    const Reply reply = co_await frame().get(QStringLiteral("/api/work-sessions"), query);
    co_return replies::workMonth(reply);
}

QCoro::Task<WriteResult> StaffEndpoints::saveWorkSession(WorkSessionSave session, ActionKey key)
{
    const OrderedJson body = session.toJson();
    co_return co_await frame().post(QStringLiteral("/api/work-sessions"), body,
                                    shortRule(QStringLiteral("Saqlanmadi"), true), key);
}

QCoro::Task<WriteResult> StaffEndpoints::saveWorkSession(QString userId, QString day, QString checkIn,
                                                         QString checkOut, ActionKey key)
{
    const WorkSessionSave request{userId, day, checkIn, checkOut};
    co_return co_await saveWorkSession(request, key);
}

QCoro::Task<bool> StaffEndpoints::telegramLinked()
{
    const Reply reply = co_await frame().get(kTelegram);
    co_return replies::telegramLinked(reply);
}

QCoro::Task<std::optional<QString>> StaffEndpoints::telegramLink(ActionKey key)
{
    // A default OrderedJson is undefined, so the POST carries no body. An object() would send {}
    // instead. Its type also selects the overload that returns the bare Reply.
    const OrderedJson noBody;
    const Reply reply = co_await frame().post(kTelegram, noBody, key);
    co_return replies::telegramLink(reply);
}

// The reply is dropped, so the caller learns nothing of the outcome; telegramLinked() reads the
// state afterwards.
QCoro::Task<> StaffEndpoints::telegramUnlink(ActionKey key)
{
    (void)co_await frame().del(kTelegram, key);
}

QCoro::Task<std::optional<OrgSettings>> StaffEndpoints::orgSettings()
{
    co_return records::readOneOf<OrgSettings>(co_await frame().get(QStringLiteral("/api/organization")));
}

OrderedJson OrgSettingsChange::body() const
{
    OrderedJson out = OrderedJson::object();
    // Only the fields that are set go out: a change of the radius alone to 200 sends
    // {"workRadiusM": 200} and does not mention the other settings.
    out.add(QStringLiteral("lowStockNotify"), OrderedJson::opt(lowStockNotify))
        .add(QStringLiteral("lowStockEmail"), OrderedJson::opt(lowStockEmail))
        .add(QStringLiteral("geoAttendance"), OrderedJson::opt(geoAttendance))
        .add(QStringLiteral("workLat"), OrderedJson::opt(workLat))
        .add(QStringLiteral("workLng"), OrderedJson::opt(workLng))
        .add(QStringLiteral("workRadiusM"), OrderedJson::opt(workRadiusM));
    return out;
}

QCoro::Task<bool> StaffEndpoints::updateOrgSettings(OrgSettingsChange changes, ActionKey key)
{
    const OrderedJson body = changes.body();
    const Reply reply = co_await frame().patch(QStringLiteral("/api/organization"), body, key);
    // Only a 200 counts, so another success code such as 204 gives false. The server's error text
    // is not passed on, and the caller has to word the failure.
    co_return !reply.failed && reply.status == 200;
}
