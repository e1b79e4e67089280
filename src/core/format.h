#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <optional>

// How every screen shows amounts, quantities, server times and search texts.
namespace fmt {

// Whole so'm with "," between thousands: 1234567.5 -> "1,234,568".
QString money(double amount);
// The same with a no-break space between thousands, for screens laid out that way.
QString moneySpaced(double amount);
// "3" for whole values, else the shortest decimal text ("2.5").
QString qty(double quantity);

// The instant as a UTC date-time shifted by +5 h, so its fields read as
// Tashkent wall-clock time (no daylight saving there).
QDateTime toTashkent(const QDateTime &time);
// dd.MM.yyyy in Tashkent; empty for an invalid time.
QString fmtDate(const QDateTime &time);
// HH:mm:ss in Tashkent; empty for an invalid time.
QString fmtTime(const QDateTime &time);
QString fmtDateTime(const QDateTime &time);
// An ISO-8601 text from the server; empty when it does not parse.
QString fmtDateStr(const QString &text);
// An ISO-8601 text in the computer's own time zone, "dd.MM.yyyy HH:mm:ss";
// empty when absent or unreadable.
QString localDateTime(const std::optional<QString> &date);

// Lower-cased, with quotes, apostrophe look-alikes and punctuation removed,
// so "O‘ZBEKISTON" and "o'zbekiston" compare equal. Blanks stay.
QString normSearch(const QString &text);

} // namespace fmt

// The helpers above for QML. Times come in as JS Dates (null gives "").
class FmtQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Fmt)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString money(double amount) const { return fmt::money(amount); }
    Q_INVOKABLE QString moneySpaced(double amount) const { return fmt::moneySpaced(amount); }
    Q_INVOKABLE QString qty(double quantity) const { return fmt::qty(quantity); }
    Q_INVOKABLE QString fmtDate(const QVariant &time) const { return fmt::fmtDate(toDateTime(time)); }
    Q_INVOKABLE QString fmtTime(const QVariant &time) const { return fmt::fmtTime(toDateTime(time)); }
    Q_INVOKABLE QString fmtDateTime(const QVariant &time) const { return fmt::fmtDateTime(toDateTime(time)); }
    Q_INVOKABLE QString fmtDateStr(const QVariant &text) const;
    Q_INVOKABLE QString normSearch(const QString &text) const { return fmt::normSearch(text); }
    // A stored phone number as shown (phoneForDisplay).
    Q_INVOKABLE QString phone(const QString &stored) const;

private:
    static QDateTime toDateTime(const QVariant &time);
};
