#pragma once

#include <QObject>
#include <QUrl>

class AppContext;

// Hands a web or app link to the system (browser, or the application the
// link's scheme is registered to). Tests replace it through AppContext::provide.
class UrlOpener : public QObject
{
    Q_OBJECT
public:
    explicit UrlOpener(AppContext &ctx);

    // True when the system took the link.
    virtual bool open(const QUrl &url);
};
