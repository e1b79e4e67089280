/*
 * Measures and wraps text in the bundled faces and supplies the fonts to paint it with. Measuring
 * goes through rawFont, which builds fonts from the file bytes and caches them; painting goes
 * through paintFont, which uses families registered from copies on disk. Both sides choose among
 * the same three files, and mono wins over bold. The font data and family names are loaded on
 * first use and kept for the process.
 */
#include "print/print_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>

namespace print {
namespace {

// Must pick the same face as fontData, or the painted text would not have the widths that were
// measured.
const char *resourceOf(const TextStyle &style)
{
    if (style.mono)
        return ":/assets/fonts/LiberationMono-Regular.ttf";
    return style.bold ? ":/assets/fonts/LiberationSans-Bold.ttf"
                      : ":/assets/fonts/LiberationSans-Regular.ttf";
}

// Family names of the bundled faces once they are registered.
struct Families
{
    QString sans;
    QString mono;
};

const Families &families()
{
    static const Families out = [] {
        static QTemporaryDir dir; // kept for the process: the font database reads the files
        Families f;
        for (const bool mono : {false, true}) {
            for (const bool bold : {false, true}) {
                // Mono has one file only, so a bold pass would register it twice.
                if (mono && bold)
                    continue;
                const QString source = QString::fromLatin1(resourceOf({9, bold, mono}));
                // Section -1 is the part after the last slash, here the bare file name such as
                // "LiberationMono-Regular.ttf".
                const QString file = dir.filePath(source.section(QLatin1Char('/'), -1));
                QFile::copy(source, file);
                const QStringList names =
                    QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
                // Regular and bold sans belong to one family, so the second pass sets the same
                // name again and paintFont picks the weight by setBold. A face that cannot be
                // registered leaves the name as it was.
                if (!names.isEmpty())
                    (mono ? f.mono : f.sans) = names.first();
            }
        }
        return f;
    }();
    return out;
}

QByteArray fontData(const TextStyle &style)
{
    // Read once; if opening fails, the empty result is kept and not tried again.
    static const QByteArray regular = [] {
        QFile f(QStringLiteral(":/assets/fonts/LiberationSans-Regular.ttf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    static const QByteArray bold = [] {
        QFile f(QStringLiteral(":/assets/fonts/LiberationSans-Bold.ttf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    static const QByteArray mono = [] {
        QFile f(QStringLiteral(":/assets/fonts/LiberationMono-Regular.ttf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    if (style.mono)
        return mono;
    return style.bold ? bold : regular;
}

} // namespace

QRawFont rawFont(const TextStyle &style)
{
    // Raw fonts are cheap to copy; keep one per face and size. Never freed:
    // at exit Qt's font engines go before a static would, and freeing a raw
    // font after them crashes.
    static auto *cache = new QHash<QString, QRawFont>();
    // Letter spacing is not part of the key, because it does not change the font: textWidth adds
    // it per glyph.
    const QString key = QStringLiteral("%1/%2/%3").arg(style.size).arg(style.bold).arg(style.mono);
    auto it = cache->find(key);
    // The style's size is passed as the pixel size, so one unit of the font's metrics is one point
    // of the page.
    if (it == cache->end())
        it = cache->insert(key, QRawFont(fontData(style), style.size, QFont::PreferNoHinting));
    return *it;
}

QFont paintFont(const TextStyle &style, double pointSize)
{
    QFont font(style.mono ? families().mono : families().sans);
    // The size comes from the caller; style.size is not used here.
    font.setPointSizeF(pointSize);
    font.setBold(style.bold);
    // textWidth adds up plain glyph advances, so kerning while painting would make the text drift
    // from its measured width.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    return font;
}

double textWidth(const QString &text, const TextStyle &style)
{
    if (text.isEmpty())
        return 0;
    const QRawFont font = rawFont(style);
    const auto glyphs = font.glyphIndexesForString(text);
    const auto advances = font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    double width = 0;
    // The last glyph gets its spacing too: three glyphs of 5 with a spacing of 1 give 18.
    for (const auto &a : advances)
        width += a.x() + style.letterSpacing;
    return width;
}

double ascent(const TextStyle &style)
{
    return rawFont(style).ascent();
}

double lineHeight(const TextStyle &style)
{
    const QRawFont font = rawFont(style);
    return font.ascent() + font.descent();
}

QStringList wrapText(const QString &text, const TextStyle &style, double width, int maxLines)
{
    QStringList lines;
    const auto full = [&] { return maxLines > 0 && lines.size() >= maxLines; };
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        if (full())
            break;
        // A paragraph that fits is kept as it is, blanks included, and an empty one becomes an
        // empty line.
        if (textWidth(paragraph, style) <= width) {
            lines << paragraph;
            continue;
        }
        QString line;
        qsizetype i = 0;
        while (i < paragraph.size() && !full()) {
            // The next word with the blanks before it.
            qsizetype end = i;
            // Blanks belong to the word after them: "ab cd" is taken as "ab" and then " cd", so a
            // break between the two can drop the blank.
            while (end < paragraph.size() && paragraph[end] == QLatin1Char(' '))
                ++end;
            while (end < paragraph.size() && paragraph[end] != QLatin1Char(' '))
                ++end;
            const QString word = paragraph.mid(i, end - i);
            if (textWidth(line + word, style) <= width) {
                line += word;
                i = end;
                continue;
            }
            // The word does not fit behind the text already there. Close that line and try the
            // same word again on an empty one.
            if (!line.isEmpty()) {
                lines << line;
                line.clear();
                // A wrapped line starts at its word, not at the blanks.
                while (i < paragraph.size() && paragraph[i] == QLatin1Char(' '))
                    ++i;
                continue;
            }
            // A word wider than the whole line: as many characters as fit, at least one.
            qsizetype n = 1;
            // Starting at one character makes the loop advance even at width 0. Ten characters of
            // 5 points at a width of 22 give pieces of 4 and 4; the last 2 fit and stay in the
            // open line.
            while (i + n < end && textWidth(paragraph.mid(i, n + 1), style) <= width)
                ++n;
            lines << paragraph.mid(i, n);
            i += n;
        }
        // Lines are closed above only when the next word does not fit, so the last one is added
        // here.
        if (!line.isEmpty() && !full())
            lines << line;
    }
    return lines;
}

} // namespace print
