#pragma once

#include "platform/url_opener.h"

#include <QStringList>
#include <QUrl>

// The system's link handler on the test box: records every link and answers
// `works`.
class RecordingOpener : public UrlOpener
{
public:
    using UrlOpener::UrlOpener;
    bool open(const QUrl &url) override
    {
        opened << url.toString();
        return works;
    }
    QStringList opened;
    bool works = true;
};
