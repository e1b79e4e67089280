#pragma once

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

class AppContext;

// The user's settings of this computer. Each field is stored on its own in
// the secure store under its own name, as a flag or a text ("number" fields
// as decimal text).
class AppSettings
{
    Q_GADGET
    QML_VALUE_TYPE(appSettings)
    Q_PROPERTY(bool autoPrint MEMBER autoPrint)
    Q_PROPERTY(bool gridDefault MEMBER gridDefault)
    Q_PROPERTY(bool darkMode MEMBER darkMode)
    Q_PROPERTY(QString theme MEMBER theme)
    Q_PROPERTY(QString logoPath MEMBER logoPath)
    Q_PROPERTY(QString defaultWarehouseId MEMBER defaultWarehouseId)
    Q_PROPERTY(QString defaultWarehouseName MEMBER defaultWarehouseName)
    Q_PROPERTY(QString callRingtone MEMBER callRingtone)
    Q_PROPERTY(QString receiptFormat MEMBER receiptFormat)
    Q_PROPERTY(QString printerUrl MEMBER printerUrl)
    Q_PROPERTY(QString printerName MEMBER printerName)
    Q_PROPERTY(QString printTarget MEMBER printTarget)
    Q_PROPERTY(bool printServer MEMBER printServer)
    Q_PROPERTY(QString labelPrinterUrl MEMBER labelPrinterUrl)
    Q_PROPERTY(QString labelPrinterName MEMBER labelPrinterName)
    Q_PROPERTY(double labelWidthMm MEMBER labelWidthMm)
    Q_PROPERTY(double labelHeightMm MEMBER labelHeightMm)
    Q_PROPERTY(double labelOffsetXmm MEMBER labelOffsetXmm)
    Q_PROPERTY(double labelOffsetYmm MEMBER labelOffsetYmm)
    Q_PROPERTY(bool labelShowPrice MEMBER labelShowPrice)
    Q_PROPERTY(double labelNameScale MEMBER labelNameScale)
    Q_PROPERTY(double labelPriceScale MEMBER labelPriceScale)
    Q_PROPERTY(double labelBarcodeScale MEMBER labelBarcodeScale)
public:
    bool autoPrint = false;
    bool gridDefault = false;
    bool darkMode = false; // only the fallback of theme when loading
    QString theme = QStringLiteral("light"); // "light", "dark", "system" or "logo"
    QString logoPath;
    QString defaultWarehouseId;
    QString defaultWarehouseName;
    QString callRingtone = QStringLiteral("default");
    QString receiptFormat = QStringLiteral("80"); // "58", "80" or "a4"
    QString printerUrl;
    QString printerName;
    QString printTarget = QStringLiteral("local"); // or "server"
    bool printServer = false;
    QString labelPrinterUrl;
    QString labelPrinterName;
    double labelWidthMm = 58;
    double labelHeightMm = 40;
    double labelOffsetXmm = 0;
    double labelOffsetYmm = 0;
    bool labelShowPrice = false;
    double labelNameScale = 1;
    double labelPriceScale = 1;
    double labelBarcodeScale = 1;

    friend bool operator==(const AppSettings &, const AppSettings &) = default;
};

// Owns the current AppSettings. Starts with the defaults and loads the stored
// settings in the background. Each setter writes its keys to the store, one
// after the other, and only then publishes a new record; a failing write
// throws SecureStoreError and publishes nothing.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
    Q_PROPERTY(AppSettings value READ value NOTIFY changed)
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
public:
    explicit SettingsController(AppContext &ctx);
    static SettingsController *create(QQmlEngine *, QJSEngine *);

    const AppSettings &value() const { return m_value; }
    QString theme() const { return m_value.theme; }

    QCoro::Task<> setAutoPrint(bool on);
    QCoro::Task<> setGridDefault(bool on);
    QCoro::Task<> setTheme(QString theme);
    QCoro::Task<> setLogoPath(QString path);
    QCoro::Task<> setDefaultWarehouse(QString id, QString name);
    QCoro::Task<> setCallRingtone(QString id);
    QCoro::Task<> setReceiptFormat(QString format);
    QCoro::Task<> setPrinter(QString url, QString name);
    QCoro::Task<> clearPrinter();
    QCoro::Task<> setPrintTarget(QString target);
    QCoro::Task<> setPrintServer(bool on);
    QCoro::Task<> setLabelPrinter(QString url, QString name);
    QCoro::Task<> clearLabelPrinter();
    QCoro::Task<> setLabelSize(double widthMm, double heightMm);
    QCoro::Task<> setLabelOffset(double xMm, double yMm);
    QCoro::Task<> setLabelShowPrice(bool on);
    // A scale not given keeps its current value; all three are clamped to
    // 0.5..3.0 and written.
    QCoro::Task<> setLabelScales(std::optional<double> name, std::optional<double> price,
                                 std::optional<double> barcode);

Q_SIGNALS:
    void changed();
    void themeChanged();

private:
    struct Write;
    QCoro::Task<> store(QList<Write> writes, std::function<void(AppSettings &)> change);
    QCoro::Task<> load();
    void publish(const AppSettings &next);

    AppContext &m_ctx;
    AppSettings m_value;
    quint64 m_published = 0; // counts setter publications, so a load can tell it was overtaken
};
