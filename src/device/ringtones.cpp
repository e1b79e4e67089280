/*
 * Keeps one fixed table of ringtones and looks sounds up in it. The table is built on the first
 * call and lives until the program ends, so the references handed out stay valid.
 */
#include "device/ringtones.h"

const QList<Ringtone> &ringtones()
{
    // The device's own ringtone must stay first and the table non-empty: ringtoneById() and the
    // push code fall back to first().
    static const QList<Ringtone> table{
        {QStringLiteral("default"), QStringLiteral("Standart (qurilma)"), QString(),
         QStringLiteral("system_ringtone_default")},
        {QStringLiteral("classic"), QStringLiteral("Klassik telefon"),
         QStringLiteral("assets/ringtones/classic.wav"), QStringLiteral("ring_classic")},
        {QStringLiteral("digital"), QStringLiteral("Raqamli"), QStringLiteral("assets/ringtones/digital.wav"),
         QStringLiteral("ring_digital")},
        {QStringLiteral("chime"), QStringLiteral("Qo'ng'iroqcha"),
         QStringLiteral("assets/ringtones/chime.wav"), QStringLiteral("ring_chime")},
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
