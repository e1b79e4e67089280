#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

class AppContext;

// Dictation: spoken words as text, partial results while the user speaks.
//
// Users dictate in Uzbek or Russian. What Linux offers (pocketsphinx with its
// US English model) knows neither and would type nonsense, so this one
// reports itself unavailable and the screens hide their microphone. A
// platform with a system dictation replaces the service in the container.
class SpeechRecognizer : public QObject
{
    Q_OBJECT
public:
    // Statuses reported by `status`: "listening" while it hears, then
    // "notListening" and, once the last result is out, "done".
    static inline const QString kListening = QStringLiteral("listening");
    static inline const QString kNotListening = QStringLiteral("notListening");
    static inline const QString kDone = QStringLiteral("done");

    explicit SpeechRecognizer(AppContext &ctx);

    // True when dictation can be started here.
    virtual QCoro::Task<bool> initialize();
    // Dictation in the system's default language with partial results, no
    // pause or length limit; an error ends it. False when it could not start.
    virtual bool start();
    virtual void stop();

Q_SIGNALS:
    // Every result holds all the words recognised so far.
    void result(const QString &words, bool final);
    void status(const QString &status);
    void error(const QString &message);

protected:
    AppContext &m_ctx;
};
