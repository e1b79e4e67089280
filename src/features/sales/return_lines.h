/*
 * Holds a sale's lines as values that a sheet can show and change, and turns them into the items
 * of a return request. The sheet reads the rows and the total as properties and changes them
 * through the invokable methods, while the C++ side takes the result from requestItems().
 */
#pragma once

#include "backoffice/records/doc_item_input.h"
#include "backoffice/records/sale.h"
#include "ui/record_list_model.h"

#include <QObject>
#include <QQmlEngine>

// One line of the return sheet: what was sold and how much goes back.
struct ReturnLine
{
    Q_GADGET
    QML_VALUE_TYPE(returnLine)
    Q_PROPERTY(QString productId MEMBER productId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString imageUrl MEMBER imageUrl CONSTANT)
    Q_PROPERTY(double sold MEMBER sold CONSTANT)
    Q_PROPERTY(double price MEMBER price CONSTANT)
    Q_PROPERTY(double ret MEMBER ret CONSTANT)
    Q_PROPERTY(QString retText READ retText CONSTANT)
    Q_PROPERTY(QString amountText READ amountText CONSTANT)
public:
    QString productId;
    QString name;
    QString imageUrl;
    double sold = 0;
    double price = 0;
    // Starts equal to sold and is kept from 0 to sold by minus() and plus().
    double ret = 0;

    QString retText() const;
    // "12 000 so'm · Jami: 24 000 so'm"
    QString amountText() const;
    friend bool operator==(const ReturnLine &, const ReturnLine &) = default;
};
Q_DECLARE_METATYPE(ReturnLine)

// The lines of the return sheet while it is open.
class ReturnLines : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the sale actions")
    Q_PROPERTY(RecordListModelBase *rows READ rows CONSTANT)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
public:
    // The needed fields are copied, so the sale need not outlive this object.
    explicit ReturnLines(const Sale &sale, QObject *parent = nullptr);

    // The model is a member, so the pointer is valid only as long as this object.
    RecordListModelBase *rows() { return &m_rows; }
    const QList<ReturnLine> &lines() const { return m_rows.items(); }
    QString totalText() const;

    Q_INVOKABLE void minus(int row);
    Q_INVOKABLE void plus(int row);
    Q_INVOKABLE void remove(int row);

    // The lines going back.
    QList<DocItemInput> requestItems() const;

Q_SIGNALS:
    // Sent after a quantity changes or a line is removed; totalText depends on it.
    void changed();

private:
    // Checks the row but not the quantity, so the caller must bound it first.
    void setRet(int row, double ret);

    RecordListModel<ReturnLine> m_rows;
};
