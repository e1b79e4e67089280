#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

class AppContext;

// The spreadsheet actions list screens share: the server builds and reads
// the files, these move them between the server and the user.
namespace spreadsheet {

// Downloads "/api/" + path + "/export" into the temporary folder as
// `fileName` and opens it with the system's application for its type.
// Every outcome is told in a snack bar.
QCoro::Task<> exportExcel(AppContext &ctx, QString path, QString fileName);

// Lets the user pick an xlsx or csv file, uploads it to "/api/" + path +
// "/import" and shows what the server made of it. True when at least one
// record was created, so the caller reloads. When `screen` is given and goes
// away meanwhile, nothing more is shown.
QCoro::Task<bool> importExcel(AppContext &ctx, QPointer<QObject> screen, QString path);

inline constexpr int kShownErrors = 5;

} // namespace spreadsheet

// The same actions for QML screens: Spreadsheet.importExcel(page, "products").
class SpreadsheetQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Spreadsheet)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QCoro::QmlTask exportExcel(const QString &path, const QString &fileName);
    Q_INVOKABLE QCoro::QmlTask importExcel(QObject *screen, const QString &path);
};
