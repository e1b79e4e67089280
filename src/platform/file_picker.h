#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class AppContext;

// The system's dialog for choosing one existing file. Tests replace it with
// a scripted picker through AppContext::provide.
class FilePicker : public QObject
{
    Q_OBJECT
public:
    explicit FilePicker(AppContext &ctx);

    // One type group: `label` shown to the user, `extensions` without the dot.
    // None when the user closes the dialog without a choice.
    virtual QCoro::Task<std::optional<QString>> pickFile(QString label, QStringList extensions);
};
