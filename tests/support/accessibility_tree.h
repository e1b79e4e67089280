#pragma once

// What assistive technology reads from a window: its accessibility tree,
// walked through the same interfaces a screen reader bridge uses.

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <optional>

namespace a11y {

struct Node
{
    QString name;
    QString description;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    QPointer<QObject> object;

    bool showing() const { return !state.invisible; }
};

// A screen reader attached while it lives: accessibility turns on as the
// desktop bridge turns it on, and off again after, so the next test starts
// without one.
struct Reader
{
    Reader() { QAccessible::setActive(true); }
    ~Reader() { QAccessible::setActive(false); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
};

// Every node under `window`, depth first; a node that is not shown hides
// its subtree, as it does for a screen reader.
inline QList<Node> walk(QQuickWindow *window, bool showingOnly = true)
{
    QList<Node> out;
    std::function<void(QAccessibleInterface *, int)> visit = [&](QAccessibleInterface *iface, int depth) {
        if (!iface || !iface->isValid() || depth > 200)
            return;
        Node n{iface->text(QAccessible::Name), iface->text(QAccessible::Description), iface->role(),
               iface->state(), iface->object()};
        if (showingOnly && !n.showing())
            return;
        out.append(n);
        for (int i = 0; i < iface->childCount(); ++i)
            visit(iface->child(i), depth + 1);
    };
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(window);
    if (root)
        for (int i = 0; i < root->childCount(); ++i)
            visit(root->child(i), 0);
    return out;
}

// The shown nodes of `role`, or those a predicate keeps.
inline QList<Node> shownOf(QQuickWindow *window, QAccessible::Role role)
{
    QList<Node> out;
    for (const Node &n : walk(window))
        if (n.role == role)
            out.append(n);
    return out;
}

inline QList<Node> named(QQuickWindow *window, const QString &name)
{
    QList<Node> out;
    for (const Node &n : walk(window))
        if (n.name == name)
            out.append(n);
    return out;
}

// The node of `object`; for a control hidden from the tree, that of the
// child that stands in for it.
inline Node of(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface) {
        if (auto *item = qobject_cast<QQuickItem *>(object))
            for (QQuickItem *child : item->childItems())
                if ((iface = QAccessible::queryAccessibleInterface(child)))
                    break;
    }
    if (!iface)
        return {};
    return Node{iface->text(QAccessible::Name), iface->text(QAccessible::Description), iface->role(),
                iface->state(), iface->object()};
}

} // namespace a11y
