#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

// Ends text editing when a tap lands where no control takes it for itself:
// on nothing, on a page's bare background or on a pane. The focus leaves the
// item holding it for its enclosing scope, which closes any on-screen keyboard.
class TapUnfocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Only focus inside this item is taken away.
    Q_PROPERTY(QQuickItem *scope READ scope WRITE setScope NOTIFY scopeChanged)
public:
    using QObject::QObject;
    ~TapUnfocus() override;

    QQuickItem *scope() const { return m_scope; }
    void setScope(QQuickItem *scope);

Q_SIGNALS:
    void scopeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickItem> m_scope;
    QPointer<QQuickWindow> m_window;
};
