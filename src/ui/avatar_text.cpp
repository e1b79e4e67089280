/*
 * Derives an avatar's letter from a name, cutting at a grapheme boundary rather than after one
 * UTF-16 unit.
 */
#include "ui/avatar_text.h"

#include <QTextBoundaryFinder>

QString AvatarText::initial(const QString &name)
{
    const QString text = name.trimmed();
    if (text.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = graphemes.toNextBoundary();
    return text.left(end > 0 ? end : 1).toUpper();
}
