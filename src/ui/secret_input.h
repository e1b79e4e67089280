#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Marks a text input that holds a secret (a password, a PIN) for assistive
// technology: `TextField { SecretInput.enabled: true; SecretInput.name: "Parol" }`.
//
// Qt Quick 6.4 reads such a field's text out as typed, and drops its name once
// the field is a password edit. A marked input gets an accessible interface of
// our own instead: a password text named `name`, whose text reads as the
// mask on screen while the input hides it, and as typed once the user shows it.
class SecretInput : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SecretInput is only used as an attached property")
    QML_ATTACHED(SecretInput)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    explicit SecretInput(QObject *input);

    static SecretInput *qmlAttachedProperties(QObject *input);
    // The marker of `input`, null when it has none or it is off.
    static SecretInput *of(QObject *input);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);
    QString name() const { return m_name; }
    void setName(const QString &name);

Q_SIGNALS:
    void enabledChanged();
    void nameChanged();

private:
    // Qt may have made the input's interface before the marker was set:
    // swaps it for the right kind.
    void renewInterface();

    bool m_enabled = false;
    QString m_name;
};
