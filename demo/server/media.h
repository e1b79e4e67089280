#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Pictures of the demo: product images drawn on request and files that users
// upload, kept in memory within a fixed budget.
class MediaStore
{
public:
    struct File
    {
        QByteArray bytes;
        QByteArray contentType;
    };

    static constexpr qint64 kMaxFile = 10 * 1024 * 1024;
    static constexpr qint64 kMaxTotal = 64 * 1024 * 1024;

    // A small square in a colour of its own for each seed.
    static QByteArray productPng(const QString &seed);

    // Keeps an upload and returns its path under "/media/uploads/", or none
    // when the budget is spent.
    std::optional<QString> store(const QByteArray &bytes, const QByteArray &contentType,
                                 const QString &fileName);
    std::optional<File> upload(const QString &name) const;

private:
    QHash<QString, File> m_files;
    qint64 m_total = 0;
    int m_counter = 0;
};

// One part of a multipart/form-data body.
struct FormPart
{
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray body;
};

// The parts of a multipart/form-data body, or none when it is malformed.
std::optional<QList<FormPart>> parseMultipart(const QByteArray &body, const QByteArray &contentTypeHeader);
