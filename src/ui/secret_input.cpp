/*
 * Gives marked text inputs an accessible interface that reports the mask on screen instead of the
 * typed secret. Creating the first marker installs a process-wide factory, which Qt then consults
 * whenever it needs an interface, and the factory answers only for inputs whose marker is on. The
 * replacement interface keeps no copy of anything: each call reads the item's properties and, for
 * the name, the marker. Qt caches interfaces, so switching a marker throws away a cached one of
 * the wrong kind and the next query builds the right one.
 */
#include "ui/secret_input.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <mutex>

namespace {

// TextInput.EchoMode
constexpr int kNormal = 0;
// Modes without a constant here count as masked in shown().
constexpr int kNoEcho = 1;

// The item's Accessible attached object, when it has one.
QObject *accessibleAttached(const QObject *item)
{
    // The attached type is private to Qt Quick, so it is recognised by class name among the item's
    // direct children.
    for (QObject *c : item->children())
        if (c->inherits("QQuickAccessibleAttached"))
            return c;
    return nullptr;
}

// The interface a secret input gets in place of Qt's: the same role, state,
// tree place and text offsets, but the text an assistive technology reads is
// what the screen shows.
class SecretInputAccessible : public QAccessibleObject,
                              public QAccessibleTextInterface,
                              public QAccessibleActionInterface
{
public:
    explicit SecretInputAccessible(QQuickItem *input)
        : QAccessibleObject(input)
    {
    }

    // The cast holds because the factory builds this interface only for QQuickTextInput objects,
    // which are QQuickItems.
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item()->window(); }
    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override
    {
        QQuickItem *input = item();
        QAccessible::State s;
        const QRect own = rect();
        QQuickWindow *w = input->window();
        // rect() is null for an item that has no window, is hidden or is fully transparent, so all
        // of these count as invisible.
        s.invisible = own.isNull() || !w || !w->isVisible();
        // The window is dereferenced only when invisible is false, which has already ruled out a
        // null w.
        s.offscreen = !s.invisible && !QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).intersects(own);
        s.readOnly = input->property("readOnly").toBool();
        s.editable = !s.readOnly;
        s.selectableText = true;
        // Follows the echo mode, so the field stops being a password edit while the user has the
        // text shown.
        s.passwordEdit = hidden();
        s.focused = input->hasActiveFocus();
        s.disabled = !input->isEnabled();
        s.focusable = !s.disabled;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // SecretInput::of() gives null for a marker that is off, and the name is then empty.
            if (const SecretInput *marker = SecretInput::of(object()))
                return marker->name();
            return {};
        case QAccessible::Description:
            // Qt drops only the name of a password edit; the description stays.
            if (const QObject *a = accessibleAttached(item()))
                return a->property("description").toString();
            return {};
        case QAccessible::Value:
            return shown();
        default:
            return {};
        }
    }

    QRect rect() const override
    {
        QQuickItem *input = item();
        QQuickWindow *w = input->window();
        if (!w || !input->isVisible() || qFuzzyIsNull(input->opacity()))
            return {};
        // Goes from item to scene to screen coordinates, since assistive technology works in
        // screen positions.
        const QRectF scene = input->mapRectToScene(QRectF(0, 0, input->width(), input->height()));
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    // The tree around it is Qt's: the nearest item with an interface above,
    // the window at the top, and the accessible items inside (the show
    // button of a password field).
    QAccessibleInterface *parent() const override
    {
        // Reaching the content item ends the walk with the window's own interface. Without a
        // window, and with no accessible ancestor, the result is null.
        QQuickWindow *w = item()->window();
        QQuickItem *top = w ? w->contentItem() : nullptr;
        for (QQuickItem *p = item()->parentItem(); p; p = p->parentItem()) {
            if (p == top)
                return QAccessible::queryAccessibleInterface(w);
            if (QAccessibleInterface *found = QAccessible::queryAccessibleInterface(p))
                return found;
        }
        return nullptr;
    }
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QQuickItem *> items = children();
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items.at(index))
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The interface of something other than an item casts to null, which children() does not
        // contain, so the answer is -1.
        return child ? int(children().indexOf(qobject_cast<QQuickItem *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QList<QQuickItem *> items = children();
        // Runs from last to first because a later sibling is painted over an earlier one of equal
        // z, so the topmost hit wins.
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            QAccessibleInterface *c = QAccessible::queryAccessibleInterface(*it);
            if (c && !c->state().invisible && c->rect().contains(x, y))
                return c;
        }
        return nullptr;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        // Each base sits at its own address inside the object, so the pointer must be cast to that
        // base before it becomes void*.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return QAccessibleObject::interface_cast(t);
    }

    // QAccessibleTextInterface: offsets are the text's, characters the mask's.
    QString text(int startOffset, int endOffset) const override
    {
        const QString s = shown();
        // Offsets are clamped and a negative end means the end of the text. With 6 characters, (2,
        // -1) gives the last 4, and (4, 1) gives an empty string because the end is raised to 4.
        const int from = qBound(0, startOffset, int(s.size()));
        const int to = endOffset < 0 ? int(s.size()) : qBound(from, endOffset, int(s.size()));
        return s.mid(from, to - from);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { item()->setProperty("cursorPosition", position); }
    void selection(int index, int *start, int *end) const override
    {
        *start = index == 0 ? item()->property("selectionStart").toInt() : 0;
        *end = index == 0 ? item()->property("selectionEnd").toInt() : 0;
    }
    int selectionCount() const override
    {
        // There is at most one selection, so the index arguments of the calls below are ignored.
        return item()->property("selectionStart") != item()->property("selectionEnd") ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { QMetaObject::invokeMethod(item(), "deselect"); }
    void setSelection(int, int start, int end) override
    {
        // QQuickTextInput is a private class, so its methods are called by name through the
        // meta-object.
        QMetaObject::invokeMethod(item(), "select", Q_ARG(int, start), Q_ARG(int, end));
    }
    QRect characterRect(int offset) const override
    {
        QRectF r;
        QQuickWindow *w = item()->window();
        if (!w || !QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, r),
                                             Q_ARG(int, offset)))
            return {};
        const QRectF scene = item()->mapRectToScene(r);
        return QRect(w->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // QAccessibleActionInterface: a reader may move the focus here.
    QStringList actionNames() const override
    {
        return item()->isEnabled() ? QStringList{setFocusAction()} : QStringList{};
    }
    void doAction(const QString &name) override
    {
        // Checks enabled again, as the item may have been disabled since actionNames() was read.
        if (name == setFocusAction() && item()->isEnabled())
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool hidden() const { return item()->property("echoMode").toInt() != kNormal; }

    // What the screen shows: the text once the user shows it, else one mask
    // character for each of the text's, or nothing without an echo.
    QString shown() const
    {
        const QString typed = item()->property("text").toString();
        const int echo = item()->property("echoMode").toInt();
        if (echo == kNormal)
            return typed;
        if (echo == kNoEcho)
            return {};
        // The mask has the typed length, so cursor and selection offsets still fit: "1234" with
        // "*" reads "****". An empty mask character falls back to a bullet.
        const QString mask = item()->property("passwordCharacter").toString();
        return QString(typed.size(), mask.isEmpty() ? QChar(0x2022) : mask.front());
    }

    // The nearest items inside that have an interface, as Qt lists them.
    QList<QQuickItem *> children() const
    {
        QList<QQuickItem *> out;
        // A depth-first walk that does not enter an item once it has an interface. Children of a
        // skipped item go to the front in reverse, so [a, b] is still visited as a, then b.
        QList<QQuickItem *> todo = item()->childItems();
        while (!todo.isEmpty()) {
            QQuickItem *c = todo.takeFirst();
            if (QAccessible::queryAccessibleInterface(c)) {
                out.append(c);
            } else {
                const QList<QQuickItem *> inner = c->childItems();
                for (auto it = inner.crbegin(); it != inner.crend(); ++it)
                    todo.prepend(*it);
            }
        }
        return out;
    }
};

// Asked for every class of an object, most derived first; a marked input
// answers at QQuickTextInput, before Qt Quick's own answer at QQuickItem.
QAccessibleInterface *secretInputFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QQuickTextInput") || !SecretInput::of(object))
        return nullptr;
    // An input set to be ignored gets no replacement, and the null lets Qt go on to the base
    // classes' factories.
    if (const QObject *a = accessibleAttached(object); a && a->property("ignored").toBool())
        return nullptr;
    return new SecretInputAccessible(static_cast<QQuickItem *>(object));
}

} // namespace

SecretInput::SecretInput(QObject *input)
    : QObject(input)
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(secretInputFactory); });
}

SecretInput *SecretInput::qmlAttachedProperties(QObject *input)
{
    // The input becomes the marker's parent, so the marker is destroyed with it.
    return new SecretInput(input);
}

SecretInput *SecretInput::of(QObject *input)
{
    // The false argument keeps the lookup from creating a marker on an input that has none.
    auto *marker = qobject_cast<SecretInput *>(qmlAttachedPropertiesObject<SecretInput>(input, false));
    return marker && marker->m_enabled ? marker : nullptr;
}

void SecretInput::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    // Must be set before renewInterface(), because the factory reads it through of() when the
    // interface is built.
    m_enabled = on;
    renewInterface();
    Q_EMIT enabledChanged();
}

void SecretInput::setName(const QString &name)
{
    if (name == m_name)
        return;
    // Stored before the event goes out, since a listener may read the name back at once.
    m_name = name;
    Q_EMIT nameChanged();
    if (m_enabled && QAccessible::isActive()) {
        QAccessibleEvent ev(parent(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&ev);
    }
}

void SecretInput::renewInterface()
{
    if (!parent() || !parent()->inherits("QQuickTextInput"))
        return;
    // This query builds an interface when none is cached, and with m_enabled already updated that
    // one is the right kind.
    QAccessibleInterface *cached = QAccessible::queryAccessibleInterface(parent());
    // Replaces only on a mismatch: marker on with Qt's interface cached, or marker off with ours.
    if (!cached || (dynamic_cast<SecretInputAccessible *>(cached) != nullptr) == m_enabled)
        return;
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cached));
    // Announces the object anew, so that clients do not stay with the interface just deleted.
    if (QAccessible::isActive()) {
        QAccessibleEvent ev(parent(), QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&ev);
    }
}
