#include "ui/media.h"

#include "core/app_config.h"
#include "core/app_context.h"

#include <QUrl>

QString localFileUrl(const QString &path)
{
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

QString MediaQml::imageUrl(const QVariant &path) const
{
    if (path.typeId() != QMetaType::QString)
        return {};
    // The container's back office: the one its requests go to.
    const AppContext *ctx = AppContext::of(this);
    return AppConfig::imageUrl(path.toString().trimmed(), ctx ? ctx->baseUrl() : AppConfig::baseUrl());
}
