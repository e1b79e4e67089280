#pragma once

#include "backoffice/records/shift_summary.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// One shift of the shifts list, every text ready to bind.
struct ShiftRow
{
    Q_GADGET
    QML_VALUE_TYPE(shiftRow)
    Q_PROPERTY(QString shiftId MEMBER id CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString subtitle MEMBER subtitle CONSTANT)
    Q_PROPERTY(QString lead MEMBER lead CONSTANT)
    Q_PROPERTY(bool open MEMBER open CONSTANT)
public:
    QString id;
    QString title;    // "Smena #12"
    QString subtitle; // "<opened> · 12 ta chek · 🟢 Ochiq"
    QString lead;     // the subtitle up to the status, for a status drawn apart
    bool open = false;
    std::optional<qint64> number;

    static ShiftRow of(const ShiftSummary &shift);
    friend bool operator==(const ShiftRow &, const ShiftRow &) = default;
};
Q_DECLARE_METATYPE(ShiftRow)
