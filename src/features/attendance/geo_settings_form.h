#pragma once

#include "backoffice/records/user_profile.h"
#include "platform/position_provider.h"
#include "ui/alive_guard.h"

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <functional>
#include <optional>

// What the "Geo-davomat" dialog holds while it is open: the switch, the
// workplace point and the radius as typed. The dialog binds to it and
// reports edits; "Shu yerni ishxona deb belgilash" asks for the position.
class GeoSettingsForm : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the attendance screen")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(QString pointText READ pointText NOTIFY changed)
    Q_PROPERTY(QString radiusText READ radiusText WRITE setRadiusText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    using Locate = std::function<QCoro::Task<std::optional<GeoPoint>>()>;

    GeoSettingsForm(const OrgSettings &stored, Locate locate, QObject *parent = nullptr);
    ~GeoSettingsForm() override { m_alive.end(); }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    QString pointText() const;
    QString radiusText() const { return m_radiusText; }
    void setRadiusText(const QString &text);
    bool busy() const { return m_busy; }
    std::optional<GeoPoint> point() const { return m_point; }

    Q_INVOKABLE void locate() { locateHere(); }
    QCoro::Task<> locateHere();

    // The radius sent: the trimmed text as a whole number, 150 when it is
    // not one, kept within 20..5000.
    static int radiusOf(const QString &text);
    // The organisation's settings as they are sent.
    OrgSettingsChange changes() const;

Q_SIGNALS:
    void changed();

private:
    bool m_enabled = false;
    std::optional<GeoPoint> m_point;
    QString m_radiusText;
    bool m_busy = false;
    Locate m_locate;
    AliveGuard m_alive;
};
