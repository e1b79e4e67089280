#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class AppContext;

// Questions asked on the window's route stack, so Escape and the navigator
// close them like any other route (and a test answers them with pop()).
class Dialogs : public QObject
{
    Q_OBJECT
public:
    explicit Dialogs(AppContext &ctx);

    // True only when the confirming button was pressed; closing the dialog
    // any other way answers false. A destructive question shows the
    // confirming button filled in red; "cancel" holds the keyboard focus.
    QCoro::Task<bool> confirm(QString title, QString text, QString confirmText, QString cancelText,
                              bool destructive = false);
    // The same with the confirming button holding the focus, where going
    // on is the expected, harmless answer.
    QCoro::Task<bool> confirmFocused(QString title, QString text, QString confirmText, QString cancelText);

    // A question with three answers, e.g. leaving unsaved work: "Bekor"
    // (also any other way of closing), a red `secondText` that throws the
    // work away, and the filled `confirmText` that keeps it and holds the
    // keyboard focus.
    enum class Answer { Cancel, Second, Confirm };
    QCoro::Task<Answer> ask3(QString title, QString text, QString cancelText, QString secondText,
                             QString confirmText);

private:
    AppContext &m_ctx;
};
