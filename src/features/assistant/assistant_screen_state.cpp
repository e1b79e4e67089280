/*
 * Runs the conversation: a question goes from the input to the server, the reply is appended, and
 * an action that comes with it is carried on in confirmAction(). started() fixes the history path
 * before loadHistory() uses it, and sending opens only when that has ended. m_busy spans the
 * server calls and keeps another question or photo choice from starting meanwhile. Each coroutine
 * takes an alive token at its start and tests it after a wait, before it touches members again.
 */
#include "features/assistant/assistant_screen_state.h"

#include "backoffice/action_key.h"
#include "backoffice/report_endpoints.h"
#include "core/app_context.h"
#include "core/dialogs.h"
#include "core/navigator.h"
#include "platform/image_picker.h"
#include "platform/speech_recognizer.h"
#include "session/account_files.h"

#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace {

QUrl assistantFile(const char *name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Dorvexa/Assistant/") + QLatin1String(name));
}

const QString kNoInvoicePhoto = QStringLiteral("Avval kirim hujjati (nakladnoy) rasmini biriktiring.");
const QString kReceivingCreated = QStringLiteral("Kirim yaratildi — ombor qoldig'i oshdi.");
const QString kNoSupplier = QStringLiteral("Yetkazib beruvchi aniqlanmadi.");
const QString kSomeSupplier = QStringLiteral("Yetkazib beruvchi");
const QString kDefaultSummary = QStringLiteral("Amalni bajarish");

// A text of the action; none when it is missing or of another kind (a map, a list).
std::optional<QString> actionValue(const QVariantMap &map, const char *key)
{
    // A missing key gives an invalid QVariant, which falls to the default, as a boolean does.
    // Numbers become text, so an id sent as 15 reads "15".
    const QVariant v = map.value(QLatin1String(key));
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toString();
    default:
        return std::nullopt;
    }
}

QString actionText(const QVariantMap &map, const char *key)
{
    // Missing and empty look the same from here on; a caller that must tell them apart uses
    // actionValue().
    return actionValue(map, key).value_or(QString());
}

} // namespace

AssistantScreenState::~AssistantScreenState()
{
    endAlive();
    // Closing the page ends the dictation it started.
    if (m_listening && m_recognizer)
        m_recognizer->stop();
}

QUrl AssistantScreenState::proposalDialogUrl()
{
    return assistantFile("AiProposalDialog.qml");
}

QUrl AssistantScreenState::photoSheetUrl()
{
    return assistantFile("AssistantPhotoSheet.qml");
}

QUrl AssistantScreenState::pendingImageUrl() const
{
    return m_pendingImage.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_pendingImage);
}

void AssistantScreenState::started()
{
    // The account is fixed for the page's life: a late reply is stored with
    // the conversation it answers.
    m_historyPath = AccountFiles::pathFor(ctx(), AssistantHistory::kFileName);
    loadHistory();
    initSpeech();
}

QCoro::Task<> AssistantScreenState::loadHistory()
{
    const auto alive = this->alive();
    const QString path = m_historyPath;
    std::optional<QList<AssistantMsg>> read;
    // With no path or no file the read is skipped, and the page still becomes ready, with no
    // messages.
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        // Read and parsed on a pool thread, so a long history does not hold up the interface.
        QFuture<std::optional<QList<AssistantMsg>>> reading =
            QtConcurrent::run(&AssistantHistory::read, path);
        read = co_await reading;
        if (!alive)
            co_return;
    }
    // A file that cannot be read leaves the conversation as it is.
    if (read) {
        m_messages.replace(*read);
        Q_EMIT scrollDown();
    }
    // Set whatever the read gave, because canSend() depends on it: otherwise an unreadable file
    // would block sending for the life of the page.
    m_historyRead = true;
    setLoading(false);
    Q_EMIT changed();
}

SpeechRecognizer *AssistantScreenState::recognizer()
{
    // The signals are connected only when the recognizer is first fetched, so repeated calls do
    // not double the handlers.
    if (!m_recognizer) {
        m_recognizer = &ctx().get<SpeechRecognizer>();
        connect(m_recognizer, &SpeechRecognizer::status, this, &AssistantScreenState::onSpeechStatus);
        connect(m_recognizer, &SpeechRecognizer::error, this, [this] { setListening(false); });
        // Dictation replaces what was typed; it never sends.
        connect(m_recognizer, &SpeechRecognizer::result, this, [this](const QString &words) {
            // Words that arrive after dictation has ended are dropped, so they cannot overwrite
            // what was typed since.
            if (m_listening)
                setInput(words);
        });
    }
    return m_recognizer;
}

QCoro::Task<> AssistantScreenState::initSpeech()
{
    const auto alive = this->alive();
    QPointer<SpeechRecognizer> r = recognizer();
    bool available = false;
    try {
        available = co_await r->initialize();
    } catch (...) {
        available = false;
    }
    if (!alive)
        co_return;
    // r turns null if the recognizer was destroyed during the wait; speech then counts as
    // unavailable.
    m_speechAvailable = available && r;
    Q_EMIT changed();
}

void AssistantScreenState::onSpeechStatus(const QString &status)
{
    if (status == SpeechRecognizer::kDone || status == SpeechRecognizer::kNotListening)
        setListening(false);
}

void AssistantScreenState::toggleMic()
{
    // While speech is unavailable a tap only tries to initialise it again; listening takes another
    // tap once that has succeeded.
    if (!m_speechAvailable) {
        initSpeech();
        return;
    }
    if (m_listening) {
        stopDictation();
        return;
    }
    // Raised before start(), so a result or status delivered during that call finds the flag set.
    // A failed start takes it back.
    setListening(true);
    if (!recognizer()->start())
        setListening(false);
}

void AssistantScreenState::stopDictation()
{
    if (m_recognizer)
        m_recognizer->stop();
    setListening(false);
}

void AssistantScreenState::setListening(bool listening)
{
    if (m_listening == listening)
        return;
    m_listening = listening;
    Q_EMIT changed();
}

void AssistantScreenState::setInput(const QString &text)
{
    if (m_input == text)
        return;
    m_input = text;
    Q_EMIT inputChanged();
}

void AssistantScreenState::setPendingImage(const QString &path)
{
    m_pendingImage = path;
    Q_EMIT changed();
}

void AssistantScreenState::removePendingImage()
{
    setPendingImage({});
}

void AssistantScreenState::setBusy(bool busy)
{
    m_busy = busy;
    Q_EMIT changed();
}

// Changes the list and scrolls the view but does not write the file; the callers choose when to
// call saveHistory().
void AssistantScreenState::append(const QString &role, const QString &text, const QString &imagePath)
{
    m_messages.append({AssistantMsg{role, text, imagePath}});
    Q_EMIT changed();
    Q_EMIT scrollDown();
}

void AssistantScreenState::saveHistory()
{
    // A file that cannot be written is no reason to stop the conversation.
    AssistantHistory::write(m_historyPath, m_messages.items());
}

QCoro::Task<> AssistantScreenState::sendTask(QString chip)
{
    const auto alive = this->alive();
    QString question = (chip.isEmpty() ? m_input : chip).trimmed();
    const QString photo = m_pendingImage;
    if (!canSend() || (question.isEmpty() && photo.isEmpty()))
        co_return;
    if (question.isEmpty())
        question = kPhotoQuestion;
    // The field is emptied even when the question came from a chip.
    setInput({});
    // Remembered after the photo leaves the input, because a scan_receiving action needs it later.
    // A question without a photo keeps the earlier one.
    if (!photo.isEmpty())
        m_lastSentImage = photo;
    m_pendingImage.clear();
    // Set directly: the changed signal from append() below announces both this and the cleared
    // photo.
    m_busy = true;
    append(AssistantMsg::kUser, question, photo);

    // Earlier photos are not sent again, only their questions.
    QList<AssistantTurn> conversation;
    // Built after append(), so the new question is the last turn. Warnings shown earlier go along
    // as the assistant's turns.
    for (const AssistantMsg &m : m_messages.items())
        conversation.append({m.role, m.text});
    std::optional<QString> image;
    if (!photo.isEmpty())
        image = photo;
    const ActionKey key;
    QPointer<AppContext> ctx = &this->ctx();
    const WriteResult answer = co_await ReportEndpoints::of(*ctx).askAssistant(conversation, image, key);
    if (!alive)
        co_return;
    if (answer.ok)
        append(AssistantMsg::kAssistant, answer.text(QStringLiteral("reply")));
    else
        append(AssistantMsg::kAssistant, kWarn + answer.errorText());
    // Busy ends and the history is saved before the action is offered, so the reply does not
    // depend on how the user answers the proposal.
    setBusy(false);
    saveHistory();
    const QVariant action = answer.values.value(QStringLiteral("action"));
    if (answer.ok && action.typeId() == QMetaType::QVariantMap) {
        const QVariantMap proposed = action.toMap();
        co_await confirmAction(proposed);
    }
}

// Two types open a page of their own and report its outcome. Any other type, a missing one
// included, is shown as a proposal and goes to the server only after a yes.
QCoro::Task<> AssistantScreenState::confirmAction(QVariantMap action)
{
    const auto alive = this->alive();
    const QString type = actionText(action, "type");
    if (type == u"scan_receiving") {
        // Warnings reach the file with the next save.
        if (m_lastSentImage.isEmpty()) {
            append(AssistantMsg::kAssistant, kWarn + kNoInvoicePhoto);
            co_return;
        }
        const QVariantMap args{{QStringLiteral("imagePaths"), QStringList{m_lastSentImage}}};
        const bool created = co_await open<bool>(Routes::ScanReceiving, args);
        if (!alive || !created)
            co_return;
        append(AssistantMsg::kAssistant, kDone + kReceivingCreated);
        saveHistory();
        co_return;
    }
    if (type == u"prepare_supplier_order") {
        const QVariantMap params = action.value(QStringLiteral("params")).toMap();
        const QString supplierId = actionText(params, "supplierId");
        // Only a missing name is filled in; one sent empty stays so.
        const QString name = actionValue(params, "supplierName").value_or(kSomeSupplier);
        // Covers an id that is missing, empty or of another kind such as a list, as actionText()
        // gives an empty string for all three.
        if (supplierId.isEmpty()) {
            append(AssistantMsg::kAssistant, kWarn + kNoSupplier);
            co_return;
        }
        const QVariantMap args{{QStringLiteral("supplierId"), supplierId},
                               {QStringLiteral("supplierName"), name}};
        const bool saved = co_await open<bool>(Routes::SupplierOrderDraft, args);
        if (!alive || !saved)
            co_return;
        append(AssistantMsg::kAssistant, kDone + name + QStringLiteral(" uchun buyurtma tayyorlandi."));
        saveHistory();
        co_return;
    }

    QString summary = actionText(action, "summary");
    if (summary.trimmed().isEmpty())
        summary = kDefaultSummary;
    const QVariantMap dialog{{QStringLiteral("summary"), summary}};
    const QUrl proposal = proposalDialogUrl();
    const bool yes = co_await open<bool>(proposal, dialog, Navigator::Dialog);
    if (!alive || !yes)
        co_return;
    // Held until the server has answered, so no new question can be sent while the action runs.
    setBusy(true);
    const ActionKey key;
    QPointer<AppContext> ctx = &this->ctx();
    // The action goes back whole, as it was proposed, with any keys this page does not read.
    const QJsonObject body = QJsonObject::fromVariantMap(action);
    const WriteResult done = co_await ReportEndpoints::of(*ctx).executeAssistantAction(body, key);
    if (!alive)
        co_return;
    if (done.ok)
        append(AssistantMsg::kAssistant, kDone + done.text(QStringLiteral("result")));
    else
        append(AssistantMsg::kAssistant, kWarn + done.errorText());
    setBusy(false);
    saveHistory();
}

QCoro::Task<> AssistantScreenState::pickImageTask()
{
    const auto alive = this->alive();
    if (m_busy)
        co_return;
    QPointer<AppContext> ctx = &this->ctx();
    ImagePicker &picker = ctx->get<ImagePicker>();
    const QVariantMap sheet{{QStringLiteral("cameraAvailable"), picker.hasCamera()}};
    const QUrl sheetUrl = photoSheetUrl();
    const std::optional<int> choice = co_await open<int>(sheetUrl, sheet, Navigator::Sheet);
    // The context is tested too, because picker is a reference obtained from it and is used below.
    if (!alive || !ctx)
        co_return;
    // No choice becomes -1. Any number but the two sources ends here, before the cast to Source.
    const int source = choice.value_or(-1);
    if (source != ImagePicker::Camera && source != ImagePicker::Gallery)
        co_return;
    const std::optional<ImagePicker::Picked> picked =
        co_await picker.pick(ImagePicker::Source(source), kPhotoQuality, kPhotoMaxWidth);
    // A cancelled or unreadable pick leaves a photo attached earlier in place.
    if (!alive || !picked || picked->unreadable())
        co_return;
    setPendingImage(picked->path);
}

QCoro::Task<> AssistantScreenState::clearHistoryTask()
{
    const auto alive = this->alive();
    QPointer<AppContext> ctx = &this->ctx();
    const QString title = QStringLiteral("Suhbatni tozalash");
    const QString text = QStringLiteral("Butun AI suhbat tarixi o'chiriladi. Davom etilsinmi?");
    const QString yesText = QStringLiteral("Tozalash");
    const QString noText = QStringLiteral("Bekor");
    const bool yes = co_await ctx->get<Dialogs>().confirm(title, text, yesText, noText, true);
    if (!alive || !yes)
        co_return;
    // The photos stay where they are: only the conversation goes.
    m_messages.clear();
    // Removed rather than written as an empty array; loadHistory() takes a missing file as an
    // empty start.
    if (!m_historyPath.isEmpty())
        QFile::remove(m_historyPath);
    Q_EMIT changed();
}
