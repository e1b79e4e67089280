#pragma once

#include "qml_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

// The texts a user can see under `root`: every shown text item's text, in
// tree order (an item under a hidden parent is hidden too).
inline QStringList visibleTexts(QQuickItem *root)
{
    QStringList out;
    if (!root || !root->isVisible())
        return out;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextInput") || root->inherits("QQuickTextEdit")) {
        const QString text = root->property("text").toString();
        if (!text.isEmpty())
            out << text;
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children)
        out << visibleTexts(child);
    return out;
}

// A failed read on show: the kit's error with "Qayta urinish" is visible in
// the window, and no visible text holds any of `forbidden` (the zero sums
// and "nothing found" texts a failed read must never pose as).
inline bool showsFailedRead(QQuickWindow *window, const QStringList &forbidden, QString *why)
{
    if (!findItem(window, QStringLiteral("stateError")) || !findItem(window, QStringLiteral("stateRetry"))) {
        *why = QStringLiteral("no error with \"Qayta urinish\" on show");
        return false;
    }
    const QStringList seen = visibleTexts(window->contentItem());
    for (const QString &text : seen)
        for (const QString &bad : forbidden)
            if (text.contains(bad)) {
                *why = QStringLiteral("a failed read shows \"%1\"").arg(text);
                return false;
            }
    return true;
}
