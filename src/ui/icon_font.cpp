#include "ui/icon_font.h"

#include <QFontDatabase>
#include <QStringList>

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
    : m_thread([] { registered(); })
{
}

IconFont::Ahead::~Ahead()
{
    m_thread.join();
}
