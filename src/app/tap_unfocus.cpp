/*
 * Watches the window holding the scope item and takes the focus from an item inside the scope when
 * the left button is released outside that item. setScope() and the scope's windowChanged signal
 * both lead to watch(), which moves the event filter from the old window to the new one.
 * eventFilter() returns false on every path, so the release is still delivered as usual.
 */
#include "app/tap_unfocus.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>

namespace {
// Route frames name the background that only keeps clicks from the routes
// beneath; panes are surfaces, not controls.
bool takesNoTap(const QObject *grabber)
{
    return !grabber || grabber->objectName() == QLatin1String("routeBackground") ||
           grabber->inherits("QQuickPane");
}
} // namespace

TapUnfocus::~TapUnfocus()
{
    watch(nullptr);
}

void TapUnfocus::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    m_scope = scope;
    if (m_scope)
        connect(m_scope, &QQuickItem::windowChanged, this, &TapUnfocus::watch);
    watch(m_scope ? m_scope->window() : nullptr);
    Q_EMIT scopeChanged();
}

void TapUnfocus::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TapUnfocus::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease || !m_window || !m_scope)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton || mouse->points().isEmpty())
        return false;
    // Seen before delivery, so the press's grabber still holds the point.
    const QEventPoint &point = mouse->points().first();
    // A drag or flick is no tap. With a start distance of 10, a shift of 6 across and 5 down
    // counts as 11 and leaves the focus alone.
    const bool moved = (point.scenePosition() - point.scenePressPosition()).manhattanLength() >
                       QGuiApplication::styleHints()->startDragDistance();
    if (moved || !takesNoTap(mouse->exclusiveGrabber(point)))
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused || focused == m_scope || !m_scope->isAncestorOf(focused))
        return false;
    // A tap within the focused item itself, such as one placing the cursor, keeps the focus.
    if (!focused->contains(focused->mapFromScene(point.scenePosition())))
        focused->setFocus(false);
    return false;
}
