#include "ui/media.h"

#include "core/app_config.h"

QString MediaQml::imageUrl(const QVariant &path) const
{
    if (path.typeId() != QMetaType::QString)
        return {};
    return AppConfig::imageUrl(path.toString().trimmed());
}
