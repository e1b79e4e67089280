/*
 * Passes the link to QDesktopServices and returns its answer unchanged.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

UrlOpener::UrlOpener(AppContext &) {}

bool UrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
