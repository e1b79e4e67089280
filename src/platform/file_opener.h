#pragma once

#include <QObject>
#include <QString>
#include <optional>

class AppContext;

// Hands a file to the application the system associates with its type.
// Tests replace it with a scripted opener through AppContext::provide.
class FileOpener : public QObject
{
    Q_OBJECT
public:
    explicit FileOpener(AppContext &ctx);

    // None when the system took the file; otherwise why it did not.
    virtual std::optional<QString> open(const QString &filePath);
};
