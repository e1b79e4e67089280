#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

class AppContext;

// An object made inside a QML file that works with the container of the
// engine that made it (picked up in classBegin), or with the one a test
// passes to the constructor or to setContainer(). `started()` runs once,
// when the object is set up (QML's componentComplete, or start() from a
// test). The base of every screen state, and of the few non-page objects
// that need the container.
class EngineMade : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
public:
    // QML: the container comes from the engine in classBegin.
    explicit EngineMade(QObject *parent = nullptr);
    // Tests: this container; start() runs started().
    explicit EngineMade(AppContext &ctx, QObject *parent = nullptr);
    // Tests that make a state without an engine: this container, handed in
    // before anything reads it.
    void setContainer(AppContext &ctx) { m_ctx = &ctx; }

    void classBegin() override;
    void componentComplete() override { start(); }
    // Runs started() the first time.
    void start();

    // The container; a fatal error when there is none (every engine that
    // makes these has one: main attaches it, tests attach theirs).
    AppContext &ctx() const;
    // The container, or null when the engine has none.
    AppContext *container() const;

protected:
    virtual void started() {}

private:
    mutable AppContext *m_ctx = nullptr;
    bool m_started = false;
};
