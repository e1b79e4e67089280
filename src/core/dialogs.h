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

    enum class Answer { Cancel, Other, Confirm };
    // A three-way question: cancel, another way out, and the filled
    // confirming button, which holds the keyboard focus. Closing the dialog
    // any other way answers Cancel.
    QCoro::Task<Answer> askThree(QString title, QString text, QString cancelText, QString otherText,
                                 QString confirmText);

private:
    AppContext &m_ctx;
};
