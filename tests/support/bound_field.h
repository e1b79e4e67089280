#pragma once

#include <QQuickItem>
#include <QtTest>
#include <functional>

// A FormField bound to a page's state, typed into and then changed by the
// program while it holds the focus: the box shows the state both times.
inline void typeThenChangeState(QWindow *window, QQuickItem *field, const QString &typed,
                                const std::function<QString()> &state, const std::function<void()> &change,
                                const QString &changed)
{
    QVERIFY(field);
    auto *box = field->property("input").value<QQuickItem *>();
    QVERIFY(box);
    box->forceActiveFocus();
    QTRY_VERIFY(box->hasActiveFocus());
    QTest::keySequence(window, QKeySequence::SelectAll);
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(state(), typed);
    QCOMPARE(box->property("text").toString(), typed);
    change();
    QVERIFY(box->hasActiveFocus());
    QCOMPARE(state(), changed);
    QCOMPARE(box->property("text").toString(), changed);
}
