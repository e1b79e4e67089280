#include "ui/icon_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

QString IconFont::registered()
{
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.isEmpty() ? QString() : families.first();
    }();
    return family;
}

IconFont::Ahead::Ahead()
{
    try {
        m_thread = std::thread([] { registered(); });
    } catch (const std::system_error &) {
        // No thread to spare: the window registers the font itself.
    }
}

IconFont::Ahead::~Ahead()
{
    if (m_thread.joinable())
        m_thread.join();
}
