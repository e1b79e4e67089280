#include "device/ringtones.h"

const QList<Ringtone> &ringtones()
{
    static const QList<Ringtone> table{
        {QStringLiteral("default"), QStringLiteral("Standart (qurilma)"), QString()},
        {QStringLiteral("classic"), QStringLiteral("Klassik telefon"), QStringLiteral("assets/ringtones/classic.wav")},
        {QStringLiteral("digital"), QStringLiteral("Raqamli"), QStringLiteral("assets/ringtones/digital.wav")},
        {QStringLiteral("chime"), QStringLiteral("Qo'ng'iroqcha"), QStringLiteral("assets/ringtones/chime.wav")},
    };
    return table;
}

const Ringtone &ringtoneById(const QString &id)
{
    for (const Ringtone &r : ringtones())
        if (r.id == id)
            return r;
    return ringtones().first();
}

QString ringtoneSource(const QString &asset)
{
    return asset.isEmpty() ? QString() : QStringLiteral("qrc:/") + asset;
}
