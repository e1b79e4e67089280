#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// One chip of a sort bar: the key the screen sorts by and the chip's text.
struct SortOption
{
    Q_GADGET
    QML_VALUE_TYPE(sortOption)
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
public:
    QString key;
    QString label;
};
