#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <memory>

class SoundEffect;

// The ringtone dialog: the chosen ringtone and the preview playing now. The
// player is made at the first preview and goes with the dialog, which ends a
// sound still playing. A computer without a sound device just stays silent.
class RingtoneDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The id set now; the chosen one starts from it, known or not.
    Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(QString selected READ selected NOTIFY changed)
    Q_PROPERTY(QString playing READ playing NOTIFY changed)
    // {id, label, hasSound} per ringtone, in the order offered.
    Q_PROPERTY(QVariantList ringtones READ ringtoneRows CONSTANT)
public:
    explicit RingtoneDialogState(QObject *parent = nullptr);
    ~RingtoneDialogState() override;

    QString current() const { return m_current; }
    void setCurrent(const QString &id);
    QString selected() const { return m_selected; }
    QString playing() const { return m_playing; }
    static QVariantList ringtoneRows();

    // A tap on a row: chooses it and previews it.
    Q_INVOKABLE void select(const QString &id);
    // The play button: stops its own preview, else previews without choosing.
    Q_INVOKABLE void togglePreview(const QString &id);
    Q_INVOKABLE void stop();

Q_SIGNALS:
    void currentChanged();
    void changed();

private:
    void preview(const QString &id);

    QString m_current;
    QString m_selected;
    QString m_playing;
    bool m_selectedSet = false;
    std::unique_ptr<SoundEffect> m_player;
};
