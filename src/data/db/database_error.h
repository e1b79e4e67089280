#pragma once

#include <QString>

#include <stdexcept>

// A failure of the local database: no folder, an unreadable or corrupted
// file, a failed upgrade, a rejected record or a constraint violation.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message, int code = -1)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code)
    {
    }
    QString message() const { return m_message; }
    // SQLite's extended result code, or -1 when SQLite did not report one.
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};
