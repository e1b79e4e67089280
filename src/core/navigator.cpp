/*
 * Keeps a stack of routes and lets coroutines await their results. Opening a route appends an
 * entry whose waiter is shared with the opening coroutine; closing takes entries off the stack,
 * dismisses their frames, restacks the rest, emits the signals and only then resumes the waiters.
 * Items are built when a route opens under an attached layer, or by attach() for entries already
 * on the stack. Signal handlers and resumed callers can call back in, so the stack has to be
 * settled before they run.
 */
#include "core/navigator.h"

#include "core/app_context.h"
#include "core/routes.h"

#include <QCoroQml>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <algorithm>

namespace {
QQmlComponent *asComponent(const QVariant &target)
{
    return qobject_cast<QQmlComponent *>(target.value<QObject *>());
}

bool isTarget(const QVariant &target)
{
    if (asComponent(target))
        return true;
    const auto type = target.typeId();
    return (type == QMetaType::QUrl || type == QMetaType::QString) && !target.toUrl().isEmpty();
}

// A page refuses a polite pop with `property bool canPop: false` or a
// `popGuard()` function that returns false.
bool allowsPop(QObject *item)
{
    if (!item)
        return true;
    // A page without the property yields an invalid variant, which counts as consent.
    const QVariant can = item->property("canPop");
    if (can.isValid() && !can.toBool())
        return false;
    // Looked up first, as invoking a missing method logs a warning. A guard that returns nothing
    // leaves the answer invalid and allows the pop.
    if (item->metaObject()->indexOfMethod("popGuard()") >= 0) {
        QVariant answer;
        QMetaObject::invokeMethod(item, "popGuard", Q_RETURN_ARG(QVariant, answer));
        if (answer.isValid() && !answer.toBool())
            return false;
    }
    return true;
}
} // namespace

Navigator::Navigator(AppContext &)
{
    m_routes.append(Entry{}); // the home route; the window gives it its content
}

Navigator::~Navigator()
{
    // Set before any waiter resumes, so a caller that reacts by pushing again gets null instead of
    // a route on a dying stack.
    m_dying = true;
    QList<Entry> taken = takeAbove(0);
    // Whoever still awaits a route hears that it closed.
    for (Entry &e : taken) {
        if (e.frame)
            e.frame->deleteLater();
        finish(*e.waiter, {});
    }
}

Navigator *Navigator::create(QQmlEngine *engine, QJSEngine *)
{
    static const bool registered = (QCoro::Qml::registerTypes(), true);
    Q_UNUSED(registered);
    AppContext *ctx = AppContext::fromEngine(engine);
    if (!ctx)
        return nullptr;
    Navigator *self = &ctx->get<Navigator>();
    // Without this the engine would take ownership and delete an object the context handed out.
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}

QCoro::Task<QVariant> Navigator::push(QUrl qmlFile, QVariantMap properties, Kind kind)
{
    return open(QVariant::fromValue(qmlFile), std::move(properties), kind);
}

QCoro::QmlTask Navigator::push(const QVariant &target, const QVariantMap &properties, int kind)
{
    // Any other number from QML, such as 7, opens as a page.
    const Kind k = (kind == Dialog || kind == Sheet) ? Kind(kind) : Page;
    return open(target, properties, k);
}

QCoro::Task<QVariant> Navigator::open(QVariant target, QVariantMap properties, Kind kind)
{
    std::shared_ptr<Waiter> waiter;
    if (m_dying) {
        // nothing opens while the navigator goes away
    } else if (!isTarget(target)) {
        qWarning("Navigator: nothing to open in %s", qPrintable(target.toString()));
    } else {
        Entry entry;
        entry.target = target;
        entry.properties = std::move(properties);
        entry.kind = kind;
        // Without a layer the route is kept unshown; with one, a route that cannot be built is not
        // pushed and its caller gets null at once.
        if (!m_layer || show(entry)) {
            // Used only before append(), which may move the entries in memory and leave this
            // reference dangling. The waiter is copied out first for a like reason: the entry is
            // moved away.
            const Entry &below = m_routes.last();
            QQuickItem *covered = kind == Page && below.kind == Page ? below.item.data() : nullptr;
            waiter = entry.waiter;
            m_routes.append(std::move(entry));
            restack();
            Q_EMIT depthChanged();
            if (covered)
                Q_EMIT pageCovered(covered);
        }
    }
    if (!waiter)
        co_return QVariant();
    // A handler of the signals above may already have popped this route; its waiter is then done
    // and the await does not suspend.
    co_return co_await ResultAwaiter{waiter.get()};
}

QQmlComponent *Navigator::componentFor(Entry &entry, QQmlEngine *engine)
{
    QQmlComponent *component = asComponent(entry.target);
    if (!component) {
        const QUrl url = entry.target.toUrl();
        // The component is a child of the layer, so when the layer dies this pointer turns null
        // and the next use builds a new one.
        QPointer<QQmlComponent> &cached = m_components[url];
        if (!cached)
            cached = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, m_layer);
        component = cached;
    }
    if (!component->isReady()) {
        qWarning().noquote() << "Navigator: cannot open" << component->url().toString()
                             << component->errorString();
        return nullptr;
    }
    return component;
}

bool Navigator::show(Entry &entry)
{
    QQmlEngine *engine = qmlEngine(m_layer);
    if (!engine || !entry.target.isValid())
        return false;
    QQmlComponent *component = componentFor(entry, engine);
    if (!component)
        return false;
    if (!m_frameComponent)
        m_frameComponent = new QQmlComponent(engine, Routes::url(Routes::RouteFrame),
                                             QQmlComponent::PreferSynchronous, m_layer);

    auto *frame = qobject_cast<QQuickItem *>(
        m_frameComponent->createWithInitialProperties({{QStringLiteral("kind"), int(entry.kind)}}));
    if (!frame) {
        qWarning().noquote() << "Navigator:" << m_frameComponent->errorString();
        return false;
    }
    frame->setParent(m_layer);
    frame->setParentItem(m_layer);

    // A Component declared in QML needs the context it was written in to resolve the ids around
    // it; one loaded from a url has none.
    QQmlContext *context =
        component->creationContext() ? component->creationContext() : engine->rootContext();
    QObject *object = component->createWithInitialProperties(entry.properties, context);
    auto *item = qobject_cast<QQuickItem *>(object);
    // Also taken when creation failed and `object` is null. The frame goes too, so a failed route
    // leaves nothing in the layer.
    if (!item) {
        qWarning().noquote() << "Navigator: a route must be an Item:" << component->url().toString()
                             << component->errorString();
        delete object;
        delete frame;
        return false;
    }
    item->setParent(frame);
    item->setFocus(true);
    QMetaObject::invokeMethod(frame, "adopt", Q_ARG(QVariant, QVariant::fromValue<QObject *>(item)));
    // These signals are not part of QQuickItem, so they are connected by name. restack() has to
    // run again on entering, since a page hides what is below it only then.
    connect(frame, SIGNAL(enteredChanged()), this, SLOT(restack()));
    connect(frame, SIGNAL(dismissed()), frame, SLOT(deleteLater()));
    frame->forceActiveFocus();

    entry.frame = frame;
    entry.item = item;
    return true;
}

// Returns the entries top first: from home, A, B with `keep` 1 come B, A. closeTaken() relies on
// this order, giving its result to index 0 and null to the others.
QList<Navigator::Entry> Navigator::takeAbove(qsizetype keep)
{
    QList<Entry> taken;
    while (m_routes.size() > keep)
        taken.append(m_routes.takeLast());
    return taken;
}

void Navigator::closeTaken(QList<Entry> &taken, const QVariant &result)
{
    if (taken.isEmpty())
        return;
    for (Entry &e : taken)
        dismiss(e);
    restack();
    if (!m_routes.isEmpty() && m_routes.last().frame)
        m_routes.last().frame->forceActiveFocus();
    Q_EMIT depthChanged();
    for (qsizetype i = 0; i < taken.size(); ++i) {
        // The next taken entry lay directly below this one; below the last lies the new top.
        // Callers leave at least the home route, so last() has an entry.
        const Entry &below = i + 1 < taken.size() ? taken[i + 1] : m_routes.last();
        if (taken[i].kind == Page && below.kind == Page && below.item)
            Q_EMIT pageUncovered(below.item);
    }
    // Resumed last, once the stack is settled: an awaiting caller may push again.
    for (qsizetype i = 0; i < taken.size(); ++i)
        finish(*taken[i].waiter, i == 0 ? result : QVariant());
}

void Navigator::dismiss(Entry &entry)
{
    if (!entry.frame)
        return;
    // restack() reaches only routes still on the stack, so a closing frame is told here.
    entry.frame->setProperty("current", false);
    QMetaObject::invokeMethod(entry.frame, "dismiss");
}

void Navigator::finish(Waiter &waiter, const QVariant &result)
{
    if (waiter.done)
        return;
    waiter.result = result;
    // Set before resuming, and the handle cleared, so that no waiter resumes twice. Without a
    // handle nobody is suspended yet, and a later await finds the result ready.
    waiter.done = true;
    if (auto h = std::exchange(waiter.handle, {}))
        h.resume();
}

void Navigator::pop(const QVariant &result)
{
    if (!canPop())
        return;
    QList<Entry> taken = takeAbove(m_routes.size() - 1);
    closeTaken(taken, result);
}

bool Navigator::maybePop(const QVariant &result)
{
    if (!canPop() || !allowsPop(m_routes.last().item))
        return false;
    pop(result);
    return true;
}

// Asks no guard. With only the home route left nothing is taken, and no signal is emitted.
void Navigator::popToFirst()
{
    QList<Entry> taken = takeAbove(1);
    closeTaken(taken, {});
}

bool Navigator::canPop() const
{
    return m_routes.size() > 1;
}

void Navigator::attach(QQuickItem *layer, QQmlComponent *home)
{
    // Entries and waiters survive a change of layer, so awaiting callers still get their results;
    // only frames, items and cached components are given up.
    for (Entry &e : m_routes) {
        if (e.frame)
            e.frame->deleteLater();
        e.frame = nullptr;
        e.item = nullptr;
    }
    m_components.clear();
    m_frameComponent = nullptr;
    m_layer = layer;
    m_routes.first().target = QVariant::fromValue<QObject *>(home);
    if (m_layer) {
        // Routes opened before the window existed are shown now, in place
        // with the window's first frame rather than fading in after it; one
        // that cannot be shown stays on the stack without an item.
        for (Entry &e : m_routes) {
            if (show(e))
                QMetaObject::invokeMethod(e.frame, "appear");
        }
    }
    restack();
}

void Navigator::restack()
{
    // A page hides what lies under it once it has fully come in; dialogs and
    // sheets leave the routes below visible.
    bool pageAbove = false;
    // Goes from the top down so `pageAbove` is known for each route. With home, an entered page
    // and a dialog on top, the dialog is current, the page stays visible and home is covered;
    // while the page is still coming in, home is not.
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        QQuickItem *frame = m_routes[i].frame;
        if (!frame)
            continue;
        frame->setZ(qreal(i));
        frame->setProperty("covered", pageAbove);
        frame->setProperty("current", i == m_routes.size() - 1);
        if (m_routes[i].kind == Page && frame->property("entered").toBool())
            pageAbove = true;
    }
}

QList<Navigator::Route> Navigator::routes() const
{
    QList<Route> out;
    for (const Entry &e : m_routes) {
        const QQmlComponent *c = asComponent(e.target);
        out.append(Route{c ? c->url() : e.target.toUrl(), e.properties, e.kind, e.item.data()});
    }
    return out;
}

QQuickItem *Navigator::topItem() const
{
    return m_routes.isEmpty() ? nullptr : m_routes.last().item.data();
}

QVariant Navigator::plain(QVariant result)
{
    // routeResultAs() compares exact types, and a QJSValue would match none of the plain ones.
    if (result.metaType() == QMetaType::fromType<QJSValue>())
        return result.value<QJSValue>().toVariant();
    return result;
}
