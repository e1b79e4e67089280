/*
 * Holds the demo's whole state: tables of records, stock by warehouse, sessions and pending SMS
 * codes. load reads the JSON fixtures, turns relative times into real ones, fills the tables, then
 * completes the documents and replaces plain passwords with salted hashes. That order matters,
 * since stock needs the warehouses and documents need the shifts and products. Afterwards the
 * server works on the same tables through the lookups, stock changes and session calls below.
 * Times are kept as UTC text of one fixed form, so they can be compared as strings.
 */
#include "organisation.h"

#include "catalogue_generator.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {
// Walks arrays and objects recursively and rebuilds them with each relative time replaced. Other
// values, including strings that begin with @ but fit neither pattern, come back unchanged.
QJsonValue resolveTimes(const QJsonValue &value, const QDateTime &now)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(resolveTimes(v, now));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it)
            out.insert(it.key(), resolveTimes(it.value(), now));
        return out;
    }
    if (!value.isString() || !value.toString().startsWith(u'@'))
        return value;
    static const QRegularExpression ago(QStringLiteral("^@now-(\\d+)$"));
    static const QRegularExpression day(QStringLiteral("^@([+-]?\\d+)(?: (\\d\\d):(\\d\\d))?$"));
    const QString s = value.toString();
    // The number is in minutes: "@now-90" is an hour and a half before the start.
    if (const auto m = ago.match(s); m.hasMatch())
        return Organisation::iso(now.addSecs(-60 * m.captured(1).toLongLong()));
    const auto m = day.match(s);
    if (!m.hasMatch())
        return value;
    // Shifting the UTC time first makes date() give the day in Tashkent. With a shift of five
    // hours, 20:30 UTC on 10 March is already 11 March there, so "@0" means the 11th. This needs
    // now to be in UTC, because date() reads the time in the value's own zone.
    const QDate date = now.addSecs(Organisation::kTashkentSecs).date().addDays(m.captured(1).toInt());
    if (m.captured(2).isEmpty())
        return date.toString(Qt::ISODate);
    // The wall-clock time is built as if it were UTC and then moved back by the shift: with five
    // hours, "@-1 09:00" becomes yesterday at 04:00Z.
    const QDateTime local(date, QTime(m.captured(2).toInt(), m.captured(3).toInt()), Qt::UTC);
    return Organisation::iso(local.addSecs(-Organisation::kTashkentSecs));
}

// The salt goes in as raw bytes, not as its hex text, so both setPassword and checkPassword decode
// it before calling.
QByteArray saltedHash(const QByteArray &salt, const QString &password)
{
    return QCryptographicHash::hash(salt + password.toUtf8(), QCryptographicHash::Sha256);
}

// The count must be a multiple of four: the buffer starts uninitialised and is filled in whole
// 32-bit words. The text is twice as long, so 32 bytes give 64 digits.
QString randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(raw.data()), bytes / 4);
    return QString::fromLatin1(raw.toHex());
}

// Accepts only a file whose top level is an object. On failure *out is left alone and *error is
// written, so error must not be null; load points it at a dummy string when its caller passes
// none.
bool readJson(const QString &path, QJsonObject *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("%1: %2").arg(path, err.errorString());
        return false;
    }
    *out = doc.object();
    return true;
}
} // namespace

// Fills an empty organisation from the fixture directory. A false result may come after some
// tables are already filled, as when the chat file cannot be parsed.
bool Organisation::load(const QString &dir, const QDateTime &now, QString *error)
{
    QString ignored;
    if (!error)
        error = &ignored;
    QJsonObject org, catalogue, docs;
    if (!readJson(dir + QStringLiteral("/organisation.json"), &org, error) ||
        !readJson(dir + QStringLiteral("/products.json"), &catalogue, error) ||
        !readJson(dir + QStringLiteral("/documents.json"), &docs, error))
        return false;
    // Only these files use relative times here; the catalogue is taken as read.
    org = resolveTimes(org, now).toObject();
    docs = resolveTimes(docs, now).toObject();

    settings = org.value(QStringLiteral("organization")).toObject();
    const QList<std::pair<const char *, Table *>> orgTables{{"users", &users},
                                                            {"legalEntities", &legalEntities},
                                                            {"warehouses", &warehouses},
                                                            {"retailPoints", &retailPoints},
                                                            {"cashAccounts", &cashAccounts},
                                                            {"currencies", &currencies},
                                                            {"counterparties", &counterparties},
                                                            {"tasks", &tasks}};
    for (const auto &[key, table] : orgTables)
        for (const QJsonValue &v : org.value(QLatin1String(key)).toArray())
            table->put(v.toObject());

    for (const QJsonValue &v : catalogue.value(QStringLiteral("groups")).toArray())
        groups.put(v.toObject());
    for (const QJsonValue &v : catalogue.value(QStringLiteral("products")).toArray()) {
        QJsonObject p = v.toObject();
        // Stock leaves the product row and lives in m_stock alone, so there is one place to change
        // it. The warehouses are loaded above because quantities for an unknown one are dropped.
        const QJsonObject stockMap = p.take(QStringLiteral("stock")).toObject();
        products.put(p);
        for (auto it = stockMap.begin(); it != stockMap.end(); ++it)
            if (warehouses.contains(it.key()))
                setStock(it.key(), p.value(QStringLiteral("id")).toString(), it.value().toDouble());
    }

    // Documents dated after the start are left out, so a demo started early in
    // the morning never shows sales from later that day.
    const QString cutoff = iso(now);
    const QList<std::pair<const char *, Table *>> docTables{{"shifts", &shifts},
                                                            {"sales", &sales},
                                                            {"returns", &returns},
                                                            {"receivings", &receivings},
                                                            {"payments", &payments},
                                                            {"stockOps", &stockOps},
                                                            {"inventories", &inventories},
                                                            {"supplierOrders", &supplierOrders},
                                                            {"cashOps", &cashOps},
                                                            {"expenses", &expenses},
                                                            {"salaryPayments", &salaryPayments},
                                                            {"workSessions", &workSessions},
                                                            {"notifications", &notifications},
                                                            {"orders", &orders},
                                                            {"invoices", &invoices},
                                                            {"transfers", &transfers}};
    for (const auto &[key, table] : docTables)
        for (const QJsonValue &v : docs.value(QLatin1String(key)).toArray()) {
            const QString date = v.toObject().value(QStringLiteral("date")).toString();
            // Text order is time order here. A plain date such as 2024-03-10 is shorter than a
            // time on that day and sorts before it, so it is kept, as is a record without a date.
            if (date.isEmpty() || date <= cutoff)
                table->put(v.toObject());
        }

    // The chat seed is optional; its messages dated after the start are left out too.
    QJsonObject chat;
    // Without the file, chat stays an empty object and the two loops below add nothing.
    if (QFile::exists(dir + QStringLiteral("/chat.json"))) {
        if (!readJson(dir + QStringLiteral("/chat.json"), &chat, error))
            return false;
        chat = resolveTimes(chat, now).toObject();
    }
    for (const QJsonValue &v : chat.value(QStringLiteral("channels")).toArray())
        chatChannels.put(v.toObject());
    for (const QJsonValue &v : chat.value(QStringLiteral("messages")).toArray())
        if (v.toObject().value(QStringLiteral("createdAt")).toString() <= cutoff)
            chatMessages.put(v.toObject());

    // Runs once the tables are full, because a sale takes missing fields from its shift and its
    // lines take names and buy prices from the products.
    completeDocuments();
    keepArrivalsPast();

    for (const QJsonObject &u : users.rows()) {
        // The printed accounts must be collected before setPassword, which removes the plain
        // password from the row.
        if (u.value(QStringLiteral("printed")).toBool())
            printedAccounts.append({u.value(QStringLiteral("role")).toString(),
                                    u.value(QStringLiteral("email")).toString(),
                                    u.value(QStringLiteral("password")).toString()});
        setPassword(u.value(QStringLiteral("id")).toString(), u.value(QStringLiteral("password")).toString());
    }
    if (users.size() == 0 || products.size() == 0 || retailPoints.size() == 0) {
        *error = QStringLiteral("%1: the fixtures need users, products and retail points").arg(dir);
        return false;
    }
    return true;
}

namespace {
// Fills in each line's name and total (and a sale line's buy price); returns
// the lines' sum.
double completeLines(const Table &products, QJsonObject &doc, bool buyPrice)
{
    QJsonArray lines = doc.value(QStringLiteral("items")).toArray();
    double sum = 0;
    // Works on a copy of each line, which has to be written back into the array, and the array
    // into the document.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QJsonObject l = lines[i].toObject();
        const QJsonObject p = products.get(l.value(QStringLiteral("productId")).toString());
        if (!l.contains(QStringLiteral("name")))
            l.insert(QStringLiteral("name"), p.value(QStringLiteral("name")));
        const double total =
            l.value(QStringLiteral("quantity")).toDouble() * l.value(QStringLiteral("price")).toDouble();
        // A line without a price, such as a bare count, gets no total and adds nothing to the sum.
        if (!l.contains(QStringLiteral("total")) && l.contains(QStringLiteral("price")))
            l.insert(QStringLiteral("total"), total);
        if (buyPrice && !l.contains(QStringLiteral("buyPrice")))
            l.insert(QStringLiteral("buyPrice"), p.value(QStringLiteral("buyPrice")));
        sum += total;
        lines[i] = l;
    }
    doc.insert(QStringLiteral("items"), lines);
    return sum;
}

// Tests only whether the key is there, so a value from the fixture wins even when it is zero or
// null.
void setDefault(QJsonObject &o, const QString &key, const QJsonValue &value)
{
    if (!o.contains(key))
        o.insert(key, value);
}
} // namespace

// Fills the gaps the fixtures leave in documents and puts each one back under its table. Values
// already given are kept.
void Organisation::completeDocuments()
{
    for (QJsonObject s : sales.rows()) {
        const QJsonObject shift = shifts.get(s.value(QStringLiteral("shiftId")).toString());
        setDefault(s, QStringLiteral("retailPointId"), shift.value(QStringLiteral("retailPointId")));
        setDefault(s, QStringLiteral("sellerId"), shift.value(QStringLiteral("cashierId")));
        const double gross = completeLines(products, s, true);
        setDefault(s, QStringLiteral("discountAmount"), 0);
        // The steps build on each other: the total needs the discount, and paid needs the total.
        // Lines of 2 x 15000 and 1 x 20000 give a gross of 50000; with a discount of 5000 both
        // total and paid become 45000.
        setDefault(s, QStringLiteral("total"), gross - s.value(QStringLiteral("discountAmount")).toDouble());
        setDefault(s, QStringLiteral("paid"), s.value(QStringLiteral("total")));
        sales.put(s);
    }
    for (QJsonObject r : returns.rows()) {
        const QJsonObject shift = shifts.get(r.value(QStringLiteral("shiftId")).toString());
        setDefault(r, QStringLiteral("retailPointId"), shift.value(QStringLiteral("retailPointId")));
        // The argument is worked out before setDefault looks at the key, so the lines are
        // completed even when the return already has a total.
        setDefault(r, QStringLiteral("total"), completeLines(products, r, false));
        returns.put(r);
    }
    for (Table *t : {&receivings, &stockOps, &supplierOrders, &inventories, &orders, &invoices, &transfers})
        for (QJsonObject d : t->rows()) {
            const double sum = completeLines(products, d, false);
            // A stock count has lines but no amount of its own, so no total is added to it.
            if (t != &inventories)
                setDefault(d, QStringLiteral("total"), sum);
            t->put(d);
        }
}

// An unknown warehouse or product reads as 0, and value() adds no entry for it.
double Organisation::stock(const QString &warehouseId, const QString &productId) const
{
    return m_stock.value(warehouseId).value(productId);
}

double Organisation::totalStock(const QString &productId) const
{
    double sum = 0;
    for (const auto &perProduct : m_stock)
        sum += perProduct.value(productId);
    return sum;
}

// A missing entry is created at 0 before the delta is added. There is no lower bound: 5 with a
// delta of -8 leaves -3.
void Organisation::addStock(const QString &warehouseId, const QString &productId, double delta)
{
    m_stock[warehouseId][productId] += delta;
}

void Organisation::setStock(const QString &warehouseId, const QString &productId, double quantity)
{
    m_stock[warehouseId][productId] = quantity;
}

// Lists only warehouses that have an entry for the product. One holding zero is included, which
// stock() alone cannot tell from a missing one.
QHash<QString, double> Organisation::stockByWarehouse(const QString &productId) const
{
    QHash<QString, double> out;
    for (auto it = m_stock.begin(); it != m_stock.end(); ++it)
        if (it->contains(productId))
            out.insert(it.key(), it->value(productId));
    return out;
}

// Each prefix counts on its own: two calls with "sale" give sale-n1 and sale-n2, while the first
// call with another prefix starts at n1 again.
QString Organisation::newId(const QString &prefix)
{
    // Fixture ids never carry "-n", so new ids cannot clash with them.
    return QStringLiteral("%1-n%2").arg(prefix).arg(++m_idCounters[prefix]);
}

// Always UTC with milliseconds and the same width, as in 2024-03-10T08:05:00.000Z. load and
// keepArrivalsPast compare such texts directly, so a change of format here would break their
// ordering.
QString Organisation::iso(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

// Hashes the given password with the salt in the row and compares raw bytes. A row without a hash
// refuses every password, the empty one included.
bool Organisation::checkPassword(const QJsonObject &user, const QString &password) const
{
    const QByteArray salt = QByteArray::fromHex(user.value(QStringLiteral("salt")).toString().toLatin1());
    const QByteArray hash =
        QByteArray::fromHex(user.value(QStringLiteral("passwordHash")).toString().toLatin1());
    return !hash.isEmpty() && saltedHash(salt, password) == hash;
}

// Drops the plain password in either case. An empty password removes the hash, so checkPassword
// then fails for this user. Otherwise a fresh salt is drawn each time, which gives the same
// password a different hash.
void Organisation::setPassword(const QString &userId, const QString &password)
{
    QJsonObject u = users.get(userId);
    u.remove(QStringLiteral("password"));
    if (password.isEmpty()) {
        u.remove(QStringLiteral("passwordHash"));
    } else {
        const QByteArray salt = QByteArray::fromHex(randomHex(16).toLatin1());
        u.insert(QStringLiteral("salt"), QString::fromLatin1(salt.toHex()));
        u.insert(QStringLiteral("passwordHash"), QString::fromLatin1(saltedHash(salt, password).toHex()));
    }
    users.put(u);
}

std::optional<QJsonObject> Organisation::userByEmail(const QString &email) const
{
    for (const QJsonObject &u : users.rows())
        if (u.value(QStringLiteral("email")).toString().compare(email.trimmed(), Qt::CaseInsensitive) == 0)
            return u;
    return std::nullopt;
}

// Compares digits only, so spacing and punctuation do not matter. A number without digits is
// turned away first, since it would otherwise equal the empty phone of a user who has none.
std::optional<QJsonObject> Organisation::userByPhone(const QString &phone) const
{
    const QString wanted = digits(phone);
    if (wanted.isEmpty())
        return std::nullopt;
    for (const QJsonObject &u : users.rows())
        if (digits(u.value(QStringLiteral("phone")).toString()) == wanted)
            return u;
    return std::nullopt;
}

// Each session gets a number one higher than the last, so sessions can be told apart by age, and
// the idle time starts now.
QString Organisation::issueToken(const QString &userId)
{
    const QString token = randomHex(32);
    m_sessions.insert(token, {userId, ++m_sessionCount, now()});
    return token;
}

// Returns the user behind a live session and renews its idle time, which is why it is not const. A
// session idle for longer than the limit is erased when its token is next used, and one whose user
// is gone from the table is refused.
std::optional<QString> Organisation::userForToken(const QString &token)
{
    const auto it = m_sessions.find(token);
    if (it == m_sessions.end() || !users.contains(it->userId))
        return std::nullopt;
    const QDateTime at = now();
    if (it->lastUse.secsTo(at) > kSessionIdleSecs) {
        m_sessions.erase(it);
        return std::nullopt;
    }
    it->lastUse = at;
    return it->userId;
}

// Reads the number without renewing the session; an unknown token gives that of a default-made
// entry.
qint64 Organisation::sessionNumber(const QString &token) const
{
    return m_sessions.value(token).number;
}

// Keyed by the digits, so the other two SMS calls find the entry however the number is written.
// Marking again restarts the ten minutes.
void Organisation::markSmsSent(const QString &phone)
{
    m_smsSent.insert(digits(phone), now());
}

bool Organisation::smsPending(const QString &phone) const
{
    const auto it = m_smsSent.constFind(digits(phone));
    // A code is pending through second 599 and no longer at 600. An expired entry stays in the
    // table until it is overwritten or cleared.
    return it != m_smsSent.constEnd() && it->secsTo(now()) < 600;
}

void Organisation::clearSms(const QString &phone)
{
    m_smsSent.remove(digits(phone));
}

// Keeps the digits in order and drops the rest: "+998 (90) 000-11-22" becomes 998900001122.
QString Organisation::digits(const QString &phone)
{
    QString out;
    for (const QChar c : phone)
        if (c.isDigit())
            out.append(c);
    return out;
}

// Adds generated products until there are total of them and does nothing when there are enough.
// The fixed seed makes the same call on the same fixtures add the same products.
void Organisation::growCatalogue(int total)
{
    const int have = int(products.size());
    if (total <= have)
        return;
    const QJsonObject generated = catalogue::generate(total - have, 7);
    int n = have;
    for (const QJsonValue &v : generated.value(QStringLiteral("products")).toArray()) {
        QJsonObject p = v.toObject();
        const QJsonObject stockMap = p.take(QStringLiteral("stock")).toObject();
        // Numbering goes on from the current size: with 40 products and a total of 100, the new
        // ones run from 41 to 100 and the first is prd-g000041.
        ++n;
        // Ids, codes and barcodes of their own, after the fixture's.
        const QString id = QStringLiteral("prd-g%1").arg(n, 6, 10, QChar(u'0'));
        p.insert(QStringLiteral("id"), id);
        p.insert(QStringLiteral("productNumber"), n);
        p.insert(QStringLiteral("article"), QStringLiteral("ART-G%1").arg(n, 6, 10, QChar(u'0')));
        // The prefix and nine padded digits make the twelve that ean13 needs: for 41 they are
        // 479000000041, and the check digit 9 completes the barcode.
        p.insert(QStringLiteral("barcode"),
                 catalogue::ean13(QStringLiteral("479%1").arg(n, 9, 10, QChar(u'0'))));
        p.remove(QStringLiteral("imageUrl"));
        products.put(p);
        for (auto it = stockMap.begin(); it != stockMap.end(); ++it)
            if (warehouses.contains(it.key()))
                setStock(it.key(), id, it.value().toDouble());
    }
}

// Moves check-ins that lie after the start back to it, so nobody has arrived in the future: a
// start at 07:30 turns a check-in at 08:00 into 07:30. Rows without a check-in are left alone.
void Organisation::keepArrivalsPast()
{
    const QString start = nowIso();
    for (QJsonObject s : workSessions.rows()) {
        const QString checkIn = s.value(QStringLiteral("checkIn")).toString();
        if (!checkIn.isEmpty() && checkIn > start) {
            s.insert(QStringLiteral("checkIn"), start);
            workSessions.put(s);
        }
    }
}

// Called by dispatch for each signed request. An unknown user is skipped, since putting the row
// back would store one holding nothing but lastSeenAt.
void Organisation::markSeen(const QString &userId)
{
    QJsonObject u = users.get(userId);
    if (u.isEmpty())
        return;
    u.insert(QStringLiteral("lastSeenAt"), nowIso());
    users.put(u);
}
