#pragma once

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantMap>
#include <optional>
#include <utility>

class AppContext;

// The kit's dialogs and pickers awaited from C++. Each opens as a route on
// the navigator, so Escape, a tap outside and pop-to-first close it (and a
// test answers it with Navigator::pop): none means it was closed without a
// choice. QML opens the same files with Navigator.push.
class KitDialogs : public QObject
{
    Q_OBJECT
public:
    struct Input
    {
        QString title;
        QString label;
        QString text; // the starting value
        QString confirmText = QStringLiteral("Saqlash");
        QString cancelText = QStringLiteral("Bekor");
        QString helperText;
    };

    explicit KitDialogs(AppContext &ctx);

    static QUrl inputDialogUrl();
    static QUrl choiceDialogUrl();
    static QUrl timePickerUrl();
    static QUrl dateRangePickerUrl();
    static QUrl datePickerUrl();

    // The text as typed; the dialog does not accept an empty one.
    QCoro::Task<std::optional<QString>> askText(Input input);
    // A number typed with "." or ",".
    QCoro::Task<std::optional<double>> askNumber(Input input);
    // The index of the option picked; `current` is marked (-1: none).
    QCoro::Task<std::optional<int>> choose(QString title, QStringList options, int current = -1);
    QCoro::Task<std::optional<QTime>> pickTime(QTime initial, QString helpText = {});
    // First and last day inside the range, from `first` to `last` selectable.
    QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickDateRange(QDate first, QDate last, QDate start,
                                                                      QDate end, QString helpText = {});
    // One day from `first` to `last`; `initial` is chosen at the start when
    // it lies between them.
    QCoro::Task<std::optional<QDate>> pickDate(QDate initial, QDate first = QDate(2020, 1, 1),
                                               QDate last = QDate(2100, 1, 1), QString helpText = {});
    // A day, then the time of it; none when either picker is closed.
    QCoro::Task<std::optional<QDateTime>> pickDateTime(QDateTime initial, QDate first = QDate(2020, 1, 1),
                                                       QDate last = QDate(2100, 1, 1), QString helpText = {});
    // A sheet built on BottomSheet; its result as given to close().
    QCoro::Task<QVariant> openSheet(QUrl qmlFile, QVariantMap properties = {});

private:
    QCoro::Task<QVariant> ask(Input input, QString kind);

    AppContext &m_ctx;
};
