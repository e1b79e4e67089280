#pragma once

#include "print/print_service.h"

#include <QAbstractListModel>
#include <QQmlEngine>

// The printers of this computer for the pages that store one: each row has
// its address (`url`) and display name (`name`). Filled by reload().
class PrinterListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { UrlRole = Qt::UserRole + 1, NameRole };

    explicit PrinterListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    Q_INVOKABLE void reload();
    Q_INVOKABLE QString urlAt(int row) const;
    Q_INVOKABLE QString nameAt(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QList<print::PrinterEntry> m_rows;
};
