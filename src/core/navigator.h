#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <coroutine>
#include <memory>

class AppContext;

// The one route stack of the window: pages, dialogs and sheets in the order
// they were opened. Route 0 is the home route and never leaves the stack.
// Without a host (tests, before the window exists) routes are kept without
// items, so a test can read and pop them all the same.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
public:
    enum Kind { Page, Dialog, Sheet };
    Q_ENUM(Kind)

    struct Route
    {
        QUrl url;
        QVariantMap properties;
        Kind kind = Page;
        QQuickItem *item = nullptr; // null until a host shows it
    };

    explicit Navigator(AppContext &ctx);
    ~Navigator() override;
    static Navigator *create(QQmlEngine *, QJSEngine *);

    // Opens a route; resolves with the value given to pop(), or null when the
    // route is closed any other way.
    QCoro::Task<QVariant> push(QUrl qmlFile, QVariantMap properties = {}, Kind kind = Page);
    // From QML: a url or a Component; the promise resolves as above.
    Q_INVOKABLE QCoro::QmlTask push(const QVariant &target, const QVariantMap &properties = {},
                                    int kind = Page);

    Q_INVOKABLE void pop(const QVariant &result = {});
    // A result popped from QML arrives as a script value; this is its plain form.
    static QVariant plain(QVariant result);
    // Pops unless the top route's guard refuses; true when it closed.
    Q_INVOKABLE bool maybePop(const QVariant &result = {});
    Q_INVOKABLE void popToFirst();
    Q_INVOKABLE bool canPop() const;
    int depth() const { return int(m_routes.size()); }

    // True once a window shows the routes.
    bool hosted() const { return m_layer != nullptr; }

    // The window hands over the item routes are shown in and the home route.
    Q_INVOKABLE void attach(QQuickItem *layer, QQmlComponent *home);

    QList<Route> routes() const;
    QQuickItem *topItem() const;

Q_SIGNALS:
    void depthChanged();
    // For pages that care when another page comes over them or leaves them
    // again; dialogs and sheets do not count.
    void pageCovered(QQuickItem *page);
    void pageUncovered(QQuickItem *page);

private:
    struct Waiter
    {
        QVariant result;
        bool done = false;
        std::coroutine_handle<> handle;
    };
    // Holds a plain pointer: the awaiting frame keeps the waiter alive (a
    // temporary awaiter with an owning member is destroyed twice by GCC 12).
    struct ResultAwaiter
    {
        Waiter *waiter;
        bool await_ready() const noexcept { return waiter->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { waiter->handle = h; }
        QVariant await_resume() const { return waiter->result; }
    };
    struct Entry
    {
        QVariant target; // QUrl or QQmlComponent*
        QVariantMap properties;
        Kind kind = Page;
        QPointer<QQuickItem> frame;
        QPointer<QQuickItem> item;
        std::shared_ptr<Waiter> waiter = std::make_shared<Waiter>();
    };

private Q_SLOTS:
    void restack();

private:
    QCoro::Task<QVariant> open(QVariant target, QVariantMap properties, Kind kind);
    bool show(Entry &entry);
    QQmlComponent *componentFor(Entry &entry, QQmlEngine *engine);
    QList<Entry> takeAbove(qsizetype keep);
    void closeTaken(QList<Entry> &taken, const QVariant &result);
    void dismiss(Entry &entry);
    static void finish(Waiter &waiter, const QVariant &result);

    QList<Entry> m_routes;
    QPointer<QQuickItem> m_layer;
    QPointer<QQmlComponent> m_frameComponent;
    QHash<QUrl, QPointer<QQmlComponent>> m_components;
    bool m_dying = false;
};
