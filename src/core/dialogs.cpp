/*
 * Each question packs its texts into a property map, pushes the same dialog route through the
 * navigator and suspends until that route gives its answer. The answer comes back as a QVariant
 * whose type is checked before its value, which lets one dialog serve both the yes/no questions
 * and the one with three answers.
 */
#include "core/dialogs.h"

#include "core/app_context.h"
#include "core/navigator.h"
#include "core/routes.h"

Dialogs::Dialogs(AppContext &ctx)
    : m_ctx(ctx)
{
}

QCoro::Task<bool> Dialogs::confirm(QString title, QString text, QString confirmText, QString cancelText,
                                   bool destructive)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), title);
    properties.insert(QStringLiteral("text"), text);
    properties.insert(QStringLiteral("confirmText"), confirmText);
    properties.insert(QStringLiteral("cancelText"), cancelText);
    // Left out of the map when false, so the dialog's own default applies.
    if (destructive)
        properties.insert(QStringLiteral("destructive"), true);
    const QUrl dialog = Routes::url(Routes::ConfirmDialog);
    const QVariant answer = co_await m_ctx.get<Navigator>().push(dialog, properties, Navigator::Dialog);
    // An answer of another type, such as the invalid QVariant, counts as a refusal.
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

QCoro::Task<bool> Dialogs::confirmFocused(QString title, QString text, QString confirmText,
                                          QString cancelText)
{
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("confirmText"), confirmText},
                                 {QStringLiteral("cancelText"), cancelText},
                                 {QStringLiteral("confirmFocused"), true}};
    const QUrl dialog = Routes::url(Routes::ConfirmDialog);
    const QVariant answer = co_await m_ctx.get<Navigator>().push(dialog, properties, Navigator::Dialog);
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

QCoro::Task<Dialogs::Answer> Dialogs::ask3(QString title, QString text, QString cancelText,
                                           QString secondText, QString confirmText)
{
    const QVariantMap properties{{QStringLiteral("title"), title},
                                 {QStringLiteral("text"), text},
                                 {QStringLiteral("cancelText"), cancelText},
                                 {QStringLiteral("secondText"), secondText},
                                 {QStringLiteral("confirmText"), confirmText}};
    const QUrl dialog = Routes::url(Routes::ConfirmDialog);
    const QVariant answer = co_await m_ctx.get<Navigator>().push(dialog, properties, Navigator::Dialog);
    // The type check matters here: toBool() on the string "second" is true, so without it the
    // second button would read as a confirmation.
    if (answer.typeId() == QMetaType::Bool && answer.toBool())
        co_return Answer::Confirm;
    // The second choice arrives as this exact string; changing it means changing the dialog's
    // answer too.
    if (answer.typeId() == QMetaType::QString && answer.toString() == QLatin1String("second"))
        co_return Answer::Second;
    // False, an invalid answer and any other string end here.
    co_return Answer::Cancel;
}
