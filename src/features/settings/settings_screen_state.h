#pragma once

#include "ui/screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <QUrl>
#include <optional>
#include <utility>

class AppContext;

// The actions of the settings page. The page shows what the settings, the
// signed-in user, the selected point and the app lock publish; every change
// goes through the controller that owns the value, and a store that fails
// leaves the old value shown without a message.
class SettingsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    // Said under the default-warehouse row when the warehouses could not be
    // read: the picker offers no list it does not have.
    Q_PROPERTY(QString warehouseError READ warehouseError NOTIFY warehousesChanged)
    // The warehouses are being read for the picker.
    Q_PROPERTY(bool readingWarehouses READ readingWarehouses NOTIFY warehousesChanged)
public:
    static constexpr double kDefaultLabelWidthMm = 58;
    static constexpr double kDefaultLabelHeightMm = 40;

    using ScreenState::ScreenState;
    ~SettingsScreenState() override { endAlive(); }

    // Row subtitles of stored codes; a code outside the table shows the
    // table's fallback.
    Q_INVOKABLE static QString receiptFormatLabel(const QString &code);
    Q_INVOKABLE static QString printTargetLabel(const QString &code);
    Q_INVOKABLE static QString themeLabel(const QString &code);
    Q_INVOKABLE static QString ringtoneLabel(const QString &id);
    // "58 x 40 mm": both cut to whole numbers.
    Q_INVOKABLE static QString labelSizeText(double widthMm, double heightMm);
    // Roles that see the warehouse and fiscal sections.
    Q_INVOKABLE static bool isAdmin(const QString &role);
    // The stored logo as an address for an image, new after each pick; empty without one.
    Q_INVOKABLE static QUrl logoUrl(const QString &path);
    // The label size typed in the dialog: a text that is not a decimal with
    // "." or a value not above 0 gives the default of its side.
    static std::pair<double, double> labelSizeOf(const QString &width, const QString &height);

    Q_INVOKABLE void setAutoPrint(bool on);
    Q_INVOKABLE void setPrintServer(bool on);
    Q_INVOKABLE void setGridDefault(bool on);
    Q_INVOKABLE void setTheme(const QString &code);
    Q_INVOKABLE void setPrinter(const QString &url, const QString &name);
    Q_INVOKABLE void clearPrinter();
    Q_INVOKABLE void setLabelPrinter(const QString &url, const QString &name);
    Q_INVOKABLE void clearLabelPrinter();
    Q_INVOKABLE void clearLogo();
    Q_INVOKABLE void chooseReceiptFormat() { chooseReceiptFormatTask(); }
    Q_INVOKABLE void choosePrintTarget() { choosePrintTargetTask(); }
    Q_INVOKABLE void editLabelSize() { editLabelSizeTask(); }
    Q_INVOKABLE void pickLogo() { pickLogoTask(); }
    Q_INVOKABLE void chooseRingtone() { chooseRingtoneTask(); }
    // Reads the warehouses, then asks; "Qayta urinish" of a failed read runs it again.
    Q_INVOKABLE void chooseWarehouse() { chooseWarehouseTask(); }
    QString warehouseError() const { return m_warehouseError; }
    bool readingWarehouses() const { return m_readingWarehouses; }
    Q_INVOKABLE void setLock(bool on) { setLockTask(on); }
    Q_INVOKABLE void changePin() { changePinTask(); }

    QCoro::Task<> chooseReceiptFormatTask();
    QCoro::Task<> choosePrintTargetTask();
    QCoro::Task<> editLabelSizeTask();
    QCoro::Task<> pickLogoTask();
    QCoro::Task<> chooseRingtoneTask();
    QCoro::Task<> chooseWarehouseTask();
    QCoro::Task<> setLockTask(bool on);
    QCoro::Task<> changePinTask();

Q_SIGNALS:
    void warehousesChanged();

private:
    void setWarehouseRead(bool reading, const QString &error);
    // Runs a settings write; its failure only means the old value stays.
    static QCoro::Task<> quietly(QCoro::Task<> write);
    // The PIN from the PIN dialog, or none when it was cancelled.
    QCoro::Task<std::optional<QString>> askPin();

    QString m_warehouseError;
    bool m_readingWarehouses = false;
};
