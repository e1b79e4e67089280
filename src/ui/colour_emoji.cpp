#include "ui/colour_emoji.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

const char *colourEmojiFamily()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return "";
#else
    return "Noto Color Emoji";
#endif
}

void preferColourEmoji()
{
    const QString emoji = QString::fromLatin1(colourEmojiFamily());
    if (emoji.isEmpty())
        return;
    // The faces the names resolve to: a name like "Sans Serif" is only an
    // alias, and a fallback given for it would be asked before the face it
    // stands for, blanks and all. The style's own face where it is there.
    const QFont font = QGuiApplication::font();
    QFont roboto(QStringLiteral("Roboto"));
    for (const QString &family : {QFontInfo(font).family(), QFontInfo(roboto).family()}) {
        if (family.isEmpty() || family == emoji || QFont::substitutes(family).contains(emoji))
            continue;
        QFont::insertSubstitution(family, emoji);
    }
}
