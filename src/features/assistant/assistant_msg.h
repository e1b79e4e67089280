#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <optional>

// One message of the assistant conversation: the user's question (with the
// photo sent with it) or anything the screen adds for the assistant.
struct AssistantMsg
{
    Q_GADGET
    Q_PROPERTY(QString role MEMBER role CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString imagePath MEMBER imagePath CONSTANT)
    Q_PROPERTY(bool fromUser READ fromUser CONSTANT)
    Q_PROPERTY(QUrl imageUrl READ imageUrl CONSTANT)
public:
    static inline const QString kUser = QStringLiteral("user");
    static inline const QString kAssistant = QStringLiteral("assistant");

    QString role = kAssistant;
    QString text;
    QString imagePath; // empty: no photo

    bool fromUser() const { return role == kUser; }
    QUrl imageUrl() const { return imagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(imagePath); }

    bool operator==(const AssistantMsg &) const = default;
};
Q_DECLARE_METATYPE(AssistantMsg)

// The conversation file: one compact JSON array of {"role", "text",
// "imagePath"} objects, keys in that order, "imagePath" only with a photo.
namespace AssistantHistory {

inline constexpr int kKept = 200;
inline const QString kFileName = QStringLiteral("ai_chat_history.json");

// The last kKept messages as the file holds them.
QByteArray encode(const QList<AssistantMsg> &messages);
// None when the text is not such an array or an element has another shape.
// A missing or null "role" reads as the assistant's, a missing "text" as "";
// a photo whose file is gone is dropped from its message.
std::optional<QList<AssistantMsg>> decode(const QByteArray &json);

// The file read whole; none when it is missing or unreadable.
std::optional<QList<AssistantMsg>> read(const QString &path);
// Replaces the file's content; false when it could not be written.
bool write(const QString &path, const QList<AssistantMsg> &messages);

} // namespace AssistantHistory
