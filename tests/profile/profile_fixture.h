#pragma once

#include "../support/shell_fixture.h"
#include "core/navigator.h"
#include "core/snackbar.h"
#include "session/auth_controller.h"
#include "platform/image_picker.h"

#include <QJsonDocument>

namespace profile {

// Every message the snack bar has shown, in order. The bar shows one at a
// time; next() moves on to the one waiting, as its time-out would.
struct SnackLog
{
    explicit SnackLog(TestContext &t)
        : bar(t->get<Snackbar>())
    {
        QObject::connect(&bar, &Snackbar::changed, &bar, [this] {
            if (bar.shown() && (!wasShown || bar.text() != lastText))
                texts << bar.text();
            wasShown = bar.shown();
            lastText = bar.text();
        });
    }
    void next() { bar.dismiss(); }

    Snackbar &bar;
    QStringList texts;
    bool wasShown = false;
    QString lastText;
};

// The picture the "user" picks; no file dialog can be answered here.
class ScriptedPicks : public ImagePicker
{
public:
    using ImagePicker::ImagePicker;
    QCoro::Task<std::optional<Picked>> pick(Source source, int quality, int maxWidth) override
    {
        asked << QStringLiteral("%1 %2 %3").arg(int(source)).arg(quality).arg(maxWidth);
        co_return std::optional<Picked>(next);
    }
    std::optional<Picked> next;
    QStringList asked;
};

inline ScriptedPicks &scriptImages(TestContext &t)
{
    auto source = std::make_unique<ScriptedPicks>(t.ctx());
    ScriptedPicks &ref = *source;
    t->provide<ImagePicker>(std::move(source));
    return ref;
}

// The route on top of the stack, by its file name.
inline QString topRoute(TestContext &t)
{
    const auto routes = t->get<Navigator>().routes();
    return routes.size() > 1 ? routes.last().url.fileName() : QString();
}

} // namespace profile
