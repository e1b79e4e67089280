#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// Every page, dialog and sheet the app opens, by name: C++ calls
// Routes::url(Routes::Salary), QML `Routes.urlOf(Routes.Salary)`.
class Routes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Route {
        Main,
        RouteFrame,
        ConfirmDialog,
        UpdateDialog,
        Account,
        AvatarSourceSheet,
        PasswordDialog,
        DeviceRemoveDialog,
        Employees,
        Attendance,
        Salary,
        Currencies,
        Settings,
        ImportResultDialog,
        Profile,
        Devices,
        Fiscal,
        SetPinDialog,
        RingtoneDialog,
        LabelSizeDialog,
        TelegramLinkDialog,
        AiImport,
    };
    Q_ENUM(Route)

    using QObject::QObject;

    static QUrl url(Route route);
    Q_INVOKABLE QUrl urlOf(Route route) const { return url(route); }
};
