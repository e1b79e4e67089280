#pragma once

#include <QList>
#include <QString>

// A ringtone of incoming calls. `asset` is the sound's path among the app's
// assets ("assets/ringtones/x.wav"), empty for the device's own ringtone;
// `soundName` names the same sound for a native incoming-call screen.
struct Ringtone
{
    QString id;
    QString label;
    QString asset;
    QString soundName;
};

// The ringtones in the order they are offered.
const QList<Ringtone> &ringtones();
// The ringtone with `id`; an unknown id gives the first, the device's own.
const Ringtone &ringtoneById(const QString &id);
// Where the sound of `asset` is bundled ("qrc:/assets/..."); empty for none.
QString ringtoneSource(const QString &asset);
