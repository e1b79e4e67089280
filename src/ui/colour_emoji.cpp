#include "ui/colour_emoji.h"

#include "ui/font_tables.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QRawFont>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The characters drawn as emoji unless asked otherwise (Unicode 15.0,
// Emoji_Presentation). Digits, "#", "*", "©" and the like are emoji only
// inside a sequence and stay with the text's face.
constexpr std::pair<char32_t, char32_t> kEmojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C},
    {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
};

// The tables a face may need, its character map aside; "DSIG" is left out,
// a signature the new file would break.
const char *const kTables[] = {
    "head", "hhea", "hmtx", "maxp", "name", "OS/2", "post", "glyf", "loca", "cvt ", "fpgm", "prep",
    "gasp", "hdmx", "LTSH", "VDMX", "kern", "GDEF", "GPOS", "GSUB", "BASE", "JSTF", "MATH", "CFF ",
    "VORG", "vhea", "vmtx", "EBDT", "EBLC", "EBSC", "COLR", "CPAL", "meta", "morx", "kerx", "feat",
};

// The face `raw` again, without the glyphs of the characters drawn as emoji
// by default, so those fall through to the colour font; empty when it has
// none of them or cannot be put together again (a variable face, a damaged
// character map).
QByteArray withoutEmoji(const QRawFont &raw)
{
    const QByteArray cmap = raw.fontTable("cmap");
    std::optional<fonttables::CharMap> chars = fonttables::readCharMap(cmap);
    if (!chars || !raw.fontTable("fvar").isEmpty() || !raw.fontTable("CFF2").isEmpty())
        return {};
    qsizetype dropped = 0;
    for (const auto &[first, last] : kEmojiPresentation) {
        for (auto it = chars->lowerBound(first); it != chars->end() && it.key() <= last;) {
            it = chars->erase(it);
            ++dropped;
        }
    }
    if (dropped == 0)
        return {};
    const QByteArray newMap = fonttables::writeCharMap(*chars, fonttables::variationSequences(cmap));
    if (newMap.isEmpty())
        return {};
    QList<QPair<QByteArray, QByteArray>> tables{{QByteArrayLiteral("cmap"), newMap}};
    for (const char *tag : kTables)
        if (QByteArray data = raw.fontTable(tag); !data.isEmpty())
            tables.append({QByteArray(tag), std::move(data)});
    return fonttables::writeFont(std::move(tables));
}

// Whether the face is of normal width ("OS/2" usWidthClass 5); narrower and
// wider faces are only drawn when a text asks for them, which none does.
bool normalWidth(const QRawFont &raw)
{
    const QByteArray os2 = raw.fontTable("OS/2");
    return os2.size() < 8 || (uchar(os2.at(6)) == 0 && uchar(os2.at(7)) == 5);
}

// Registers the faces of `family` again without their own emoji glyphs. A
// face added under the same family and style takes the system's one's place.
void leaveEmojiToColourFont(const QString &family)
{
    for (const QString &style : QFontDatabase::styles(family)) {
        QFont face = QFontDatabase::font(family, style, 16);
        face.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(face);
        if (!raw.isValid() || raw.familyName() != family || !normalWidth(raw))
            continue;
        if (const QByteArray font = withoutEmoji(raw); !font.isEmpty())
            QFontDatabase::addApplicationFontFromData(font);
    }
}

// The faces the app's texts are drawn in. The faces the names resolve to: a
// name like "Sans Serif" is only an alias, and a fallback given for it would
// be asked before the face it stands for, blanks and all. The style's own
// face where it is there.
QStringList textFamilies(const QString &emoji)
{
    QStringList families;
    const QFont roboto(QStringLiteral("Roboto"));
    for (const QString &family : {QFontInfo(QGuiApplication::font()).family(), QFontInfo(roboto).family()})
        if (!family.isEmpty() && family != emoji && !families.contains(family))
            families << family;
    return families;
}

} // namespace

const char *colourEmojiFamily()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return "";
#else
    return "Noto Color Emoji";
#endif
}

void readyColourEmojiFaces()
{
    // Once, whichever thread comes first; the others wait for it.
    static const bool done = [] {
        const QString emoji = QString::fromLatin1(colourEmojiFamily());
        if (emoji.isEmpty() || !QFontDatabase::families().contains(emoji))
            return false;
        // A face with emoji of its own draws them before any fallback is
        // asked, in black and white.
        for (const QString &family : textFamilies(emoji))
            leaveEmojiToColourFont(family);
        return true;
    }();
    Q_UNUSED(done);
}

void preferColourEmoji()
{
    const QString emoji = QString::fromLatin1(colourEmojiFamily());
    if (emoji.isEmpty())
        return;
    readyColourEmojiFaces();
    for (const QString &family : textFamilies(emoji))
        if (!QFont::substitutes(family).contains(emoji))
            QFont::insertSubstitution(family, emoji);
}
