/*
 * Registers the embedded icon fonts with Qt and hands out their family names, if wanted ahead of
 * time on a second thread.
 */
#include "ui/icon_font.h"

#include "ui/colour_emoji.h"

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

namespace {

QString add(const QString &file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

} // namespace

QString IconFont::registered()
{
    // Initialised once whatever thread comes first: a caller arriving while the other thread is
    // still inside add() waits here for its result.
    static const QString family = add(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
    return family;
}

QString IconFont::registeredOutlined()
{
    static const QString family = add(QStringLiteral(":/assets/fonts/MaterialIconsOutlined-Regular.otf"));
    return family;
}

IconFont::Ahead::Ahead()
{
    try {
        m_thread = std::thread([] {
            registered();
            registeredOutlined();
            readyColourEmojiFaces();
        });
    } catch (const std::system_error &) {
        // No thread to spare: the window registers the font itself.
    }
}

IconFont::Ahead::~Ahead()
{
    // Not joinable when the thread could not be started; destroying a std::thread that is still
    // joinable ends the program.
    if (m_thread.joinable())
        m_thread.join();
}
