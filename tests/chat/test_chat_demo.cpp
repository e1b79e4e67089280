/*
 * Runs the chat end to end: the repositories, the poller and the QML screens talk to a demo back
 * office, with no scripted replies in the tests themselves. Each test builds its own DemoFixture,
 * signs in, and awaits one repository call after another, so the order of the calls is part of
 * what is checked. Where two parties are needed, SecondCopy adds another app on the same server,
 * and what one copy writes is read back through the other. The picture tests wait for named items
 * in the QML tree before they grab a frame, and then require that no QML warning came up. Reading
 * a channel changes its unread state, so counts are taken before messages are read.
 */
#include "../demo/demo_fixture.h"
#include "app_window.h"
#include "backoffice/chat_repository.h"
#include "chat_fixture.h"
#include "core/device_info.h"
#include "core/navigator.h"
#include "core/settings.h"
#include "device/device_repository.h"
#include "features/chat/chat_conversation_screen_state.h"
#include "features/chat/chat_home_screen_state.h"
#include "features/chat/chat_poller.h"
#include "platform/system_sound.h"
#include "qml_harness.h"
#include "session/auth_controller.h"
#include "session/chat_unread.h"
#include "snack_history.h"
#include "ui/colour_emoji.h"
#include "ui/media.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <QTextLayout>
#include <QtTest>

namespace {

// Stands in for the alert sound, so a poll that finds new messages makes no noise on the machine
// running the tests.
class SilentSound : public SystemSound
{
public:
    using SystemSound::SystemSound;
    void playAlert() override {}
};

// A second copy of the app against the same demo back office, with its own
// store and folders (so its own device id).
struct SecondCopy
{
    // The base URL is the one option taken from the fixture; the rest come from this copy's own
    // TestContext. Sharing the server while keeping the stores apart is what lets two accounts be
    // signed in at once.
    explicit SecondCopy(DemoFixture &d)
    {
        AppContext::Options options = t.options();
        options.baseUrl = d.server->baseUrl();
        app = std::make_unique<AppContext>(options);
        app->provide<SystemSound>(std::make_unique<SilentSound>(*app));
    }
    // Logs in by a plain post and keeps the token only on a 200, so a refused login leaves the
    // store as it was. The caller gets the response either way and has to check the status. The
    // user object in the reply is not stored here.
    ApiResponse signIn(const QString &email)
    {
        ApiResponse r = await(app->apiClient().post(
            "/api/auth/login", QJsonObject{{"email", email}, {"password", QStringLiteral("demo1234")}}));
        if (r.status == 200)
            await(app->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
        return r;
    }
    // Declared before app on purpose: members are destroyed in reverse order, so the app goes
    // first and the context its options came from outlives it.
    TestContext t;
    std::unique_ptr<AppContext> app;
};

// Gives the id of the first channel with exactly this title, or an empty string when there is
// none, which callers can test with isEmpty().
QString channelTitled(const QList<ChatChannelSummary> &channels, const QString &title)
{
    for (const ChatChannelSummary &c : channels)
        if (c.title == title)
            return c.id;
    return {};
}

// Null both while the page is not in the tree yet and when its screenState is not a State, so the
// result can be polled inside a QTRY condition as long as it is tested before use.
template <typename State> State *stateOf(QQuickWindow *w, const char *page)
{
    QQuickItem *item = findItem(w->contentItem(), QString::fromLatin1(page));
    return item ? item->property("screenState").value<State *>() : nullptr;
}

} // namespace

// The chat against the demo back office: the seed as the owner and the
// cashier read it, a text between two copies of the app, signing a device
// out from another, and pictures of the screens in both looks.
class ChatDemoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The owner's three direct conversations and the team group, with unread
    // messages for both accounts; reading a channel marks it read.
    void seed()
    {
        DemoFixture d(DemoFixture::Chat::Unread);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        ChatRepository &chat = d.app->get<ChatRepository>();
        const auto channels = await(chat.channels());
        QVERIFY(channels);
        QCOMPARE(channels->size(), 4);
        const QString team = channelTitled(*channels, "Baraka jamoasi");
        QVERIFY(!team.isEmpty());
        // The sum over the channels must equal the total that poll() reports, so the two ways of
        // counting unread messages are held to the same number.
        qint64 unread = 0;
        for (const ChatChannelSummary &c : *channels)
            unread += c.unread;
        QVERIFY(unread > 0);
        // Has to come before the team's messages are read, since that read lowers the total.
        const auto poll = await(chat.poll());
        QVERIFY(poll);
        QCOMPARE(poll->unread, unread);
        const auto messages = await(chat.messages(team));
        QVERIFY(messages && messages->size() > 5);
        // Each flag stays set once a message matches, so the three kinds may come from different
        // messages in any order.
        bool call = false, image = false, reacted = false;
        for (const ChatMsg &m : *messages) {
            call |= m.kind == "CALL";
            image |= m.kind == "IMAGE" && m.attachmentUrl;
            reacted |= !m.reactions.isEmpty();
        }
        QVERIFY(call && image && reacted);
        // Reading the team channel above is the only thing that happened between the two polls, so
        // a lower total shows that the read cleared its unread messages.
        QVERIFY(await(chat.poll())->unread < unread);
        const auto users = await(chat.users());
        QVERIFY(users && users->size() == 4);

        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        QVERIFY(await(cashier.app->get<ChatRepository>().poll())->unread > 0);
        const auto theirs = await(cashier.app->get<ChatRepository>().channels());
        // The same server gives the owner four channels and the cashier two: the list depends on
        // who is signed in.
        QVERIFY(theirs && theirs->size() == 2);
    }

    // A text from the owner reaches the cashier's copy at its next poll,
    // with the badge; reactions toggle; only one's own message deletes.
    void textBetweenCopies()
    {
        DemoFixture d(DemoFixture::Chat::Unread);
        d.app->provide<SystemSound>(std::make_unique<SilentSound>(*d.app));
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        ChatPoller &poller = cashier.app->get<ChatPoller>();
        // This first tick takes in what the seed left unread. Without it the count below would not
        // be a baseline, and the second tick would bring the old messages along with the new one.
        await(poller.tick());
        const int before = cashier.app->get<ChatUnread>().count();

        ChatRepository &owner = d.app->get<ChatRepository>();
        const auto users = await(owner.users());
        QVERIFY(users);
        QString cashierId;
        for (const ChatUser &u : *users)
            if (u.name == "Malika Rahimova")
                cashierId = u.id;
        const auto dm = await(owner.openDm(cashierId, ActionKey()));
        QVERIFY(dm);
        // Opening a conversation with the same person again must give the id of the first, not a
        // second channel.
        QCOMPARE(await(owner.openDm(cashierId, ActionKey())), dm);
        QVERIFY(await(owner.send(*dm, "Salom, Malika!", "TEXT", ActionKey())));

        await(poller.tick());
        // Exactly one more than the baseline, so a message counted twice fails as surely as one
        // that is missed.
        QCOMPARE(cashier.app->get<ChatUnread>().count(), before + 1);
        // The snack counts what is new since the last tick, not the whole badge: the seed already
        // leaves the cashier with unread messages, yet the text says 1.
        QCOMPARE(lastSnack(cashier.app->get<Snackbar>()), QString("💬 1 ta yangi xabar"));
        const auto seen = await(cashier.app->get<ChatRepository>().messages(*dm));
        // The flag mine is relative to the reader: the owner sent this text, so in the cashier's
        // copy it must be false.
        QVERIFY(seen && seen->last().text == "Salom, Malika!" && !seen->last().mine);
        QVERIFY(
            await(cashier.app->get<ChatRepository>().reactMessage(seen->last().id, kChatHeart, ActionKey())));
        // Read through the owner's copy, so the reaction has travelled over the server. value(0)
        // gives a default entry when there are no reactions, which makes this a failed comparison
        // and not an access out of range.
        QCOMPARE(await(owner.messages(*dm))->last().reactions.value(0).count, 1);
        // The refused deletion has to be tried while the message still exists; after the owner's
        // own deletion a failure would say nothing about who may delete.
        QVERIFY(!await(cashier.app->get<ChatRepository>().deleteMessage(seen->last().id, ActionKey())));
        QVERIFY(await(owner.deleteMessage(seen->last().id, ActionKey())));
        // Holds whether the deleted message leaves the list or stays in it with other text.
        QVERIFY(await(owner.messages(*dm))->last().text != "Salom, Malika!");
    }

    // The owner in two copies: removing one's device from the other signs
    // the first out at its second poll.
    void removedDeviceSignsOut()
    {
        DemoFixture d(DemoFixture::Chat::Unread);
        d.app->provide<SystemSound>(std::make_unique<SilentSound>(*d.app));
        // The whole response is kept because the user object is needed from it, besides the
        // status.
        const ApiResponse login = d.signIn(DemoFixture::kOwner);
        QCOMPARE(login.status, 200);
        const QJsonObject user = login.json[QStringLiteral("user")].toObject();
        // The user is stored as compact JSON before the wait on AuthController below. The test
        // needs a signed-in user to start from, or the missing user at the end would prove
        // nothing.
        await(d.app->secureStore().saveUser(
            QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));
        QTRY_VERIFY(!d.app->get<AuthController>().state().loading);
        QVERIFY(d.app->get<AuthController>().state().user);
        SecondCopy other(d);
        QCOMPARE(other.signIn(DemoFixture::kOwner).status, 200);
        // The heartbeat goes out before the removal, so that the back office has heard from this
        // device when the other copy asks to remove it.
        await(d.app->get<DeviceRepository>().heartbeat());
        // This is the id of the first copy's device, although the second copy does the removing;
        // the second has its own id and stays signed in.
        const QString mine = await(d.app->deviceInfo().id());
        QVERIFY(await(other.app->get<DeviceRepository>().removeDevice(mine)));

        ChatPoller &poller = d.app->get<ChatPoller>();
        // Started so that running() has something to lose: the check after the second tick is that
        // the sign-out also stopped the poller. The ticks are awaited by hand and so need no
        // waiting for a timer.
        poller.start();
        await(poller.tick());
        // One tick after the removal must not sign the user out yet; only the second may. Checking
        // between the two pins down that threshold.
        QVERIFY(d.app->get<AuthController>().state().user);
        await(poller.tick());
        QVERIFY(!poller.running());
        QVERIFY(!d.app->get<AuthController>().state().user);
    }

    // Pictures: the home's two tabs and the team conversation.
    void screens()
    {
        DemoFixture d(DemoFixture::Chat::Unread);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        QmlHarness qml;
        d.app->attach(&qml.engine);
        for (int tab : {0, 1}) {
            screenshotsInBothThemes(
                qml, "import Dorvexa.Chat", "ChatHomeScreen { anchors.fill: parent }",
                tab == 0 ? "chat-home-conversations" : "chat-home-staff", [tab](QQuickWindow *w) {
                    // The page is looked up anew at each try, and the null test comes first,
                    // because the item may not exist in the first rounds.
                    QTRY_VERIFY_WITH_TIMEOUT(
                        stateOf<ChatHomeScreenState>(w, "chatHomeScreen") &&
                            stateOf<ChatHomeScreenState>(w, "chatHomeScreen")->status() == "ready",
                        DemoFixture::kWaitMs);
                    QVERIFY(findItem(w->contentItem(), "assistantRow"));
                    QQuickItem *tabs = findItem(w->contentItem(), "chatTabs");
                    QVERIFY(tabs);
                    // The tab is chosen by setting the property, not by a click. Each tab then has
                    // its own sign of being filled: at least one row in the staff list, or an
                    // unread badge among the conversations.
                    tabs->setProperty("currentIndex", tab);
                    if (tab == 1)
                        QTRY_VERIFY(findItem(w, "userList") &&
                                    findItem(w, "userList")->property("count").toInt() > 0);
                    else
                        QTRY_VERIFY(findItem(w, "unreadBadge"));
                });
        }
        const auto channels = await(d.app->get<ChatRepository>().channels());
        QVERIFY(channels);
        const QString team = channelTitled(*channels, "Baraka jamoasi");
        screenshotsInBothThemes(
            qml, "import Dorvexa.Chat",
            QStringLiteral(
                "ChatConversationScreen { anchors.fill: parent; channelId: \"%1\"; title: \"Baraka "
                "jamoasi\"; isGroup: true }")
                .arg(team),
            "chat-conversation", [](QQuickWindow *w) {
                // The call pill and the reaction chip come from seeded messages, so finding both
                // means that the messages have loaded and their delegates exist.
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "callPill") && findItem(w, "reactionChip"),
                                         DemoFixture::kWaitMs);
                QVERIFY(findItem(w, "daySeparator"));
                // An online line belongs to a talk with one person; with isGroup set it must not
                // appear.
                QVERIFY(!findItem(w, "onlineLine"));
            });
        // Checked once at the end, so a warning from any of the pictures above fails the test.
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // A message of emoji in the conversation, light and dark: each of
    // 😀😂😍💬✅ in colour, though the text's face has black-and-white
    // glyphs for the first three.
    void emojiMessageInColour()
    {
        preferColourEmoji(); // as the app's window does before it shows
        DemoFixture d(DemoFixture::Chat::Unread);
        QVERIFY(d.signInReady(DemoFixture::kOwner));
        const auto channels = await(d.app->get<ChatRepository>().channels());
        QVERIFY(channels);
        const QString team = channelTitled(*channels, "Baraka jamoasi");
        const QString text = QStringLiteral("😀😂😍💬✅");
        // Sent before the QML engine exists, so the message is already on the server when the
        // screen first loads.
        QVERIFY(await(d.app->get<ChatRepository>().send(team, text, "TEXT", ActionKey())));
        QmlHarness qml;
        d.app->attach(&qml.engine);
        screenshotsInBothThemes(
            qml, "import Dorvexa.Chat",
            QStringLiteral("ChatConversationScreen { anchors.fill: parent; channelId: \"%1\"; title: \"Baraka "
                           "jamoasi\"; isGroup: true }")
                .arg(team),
            "chat-emoji", [&text](QQuickWindow *w) {
                // Walks the item tree breadth first, taking from the front of the list and adding
                // children at the back. The text is compared as well as the name, since other
                // message bubbles can carry the same object name. Null means that the bubble is
                // not there yet, which lets the wait below poll it.
                const auto shownText = [w, &text]() -> QQuickItem * {
                    QList<QQuickItem *> todo{w->contentItem()};
                    while (!todo.isEmpty()) {
                        QQuickItem *item = todo.takeFirst();
                        if (item->objectName() == u"messageText" && item->property("text").toString() == text)
                            return item;
                        todo << item->childItems();
                    }
                    return nullptr;
                };
                // The painted text's rectangle in scene coordinates. It uses the content size
                // because the item itself may be larger than its text. It does not test for null,
                // so it may be called only once shownText() has found the bubble.
                const auto box = [&shownText] {
                    QQuickItem *item = shownText();
                    return item->mapRectToScene(QRectF(0, 0, item->property("contentWidth").toReal(),
                                                       item->property("contentHeight").toReal()));
                };
                QTRY_VERIFY_WITH_TIMEOUT(shownText(), DemoFixture::kWaitMs);
                // The list may still be scrolling or laying out. The text must lie wholly inside
                // the window before its pixels are read, or the samples would fall outside the
                // picture.
                QTRY_VERIFY(box().width() > 0 && QRectF(0, 0, w->width(), w->height()).contains(box()));
                // Every glyph from the colour font, in the bubble's own font.
                QTextLayout layout(text, shownText()->property("font").value<QFont>());
                layout.beginLayout();
                layout.createLine();
                layout.endLayout();
                for (const QGlyphRun &run : layout.glyphRuns())
                    QCOMPARE(run.rawFont().familyName(), QString::fromLatin1(colourEmojiFamily()));
                // The three faces yellow on the blue bubble, where a
                // black-and-white glyph takes the text's white.
                QVERIFY(nextFrame(w));
                const QImage shown = w->grabWindow();
                const QRectF all = box();
                // Only the first three emoji are faces. The text is cut into five equal cells:
                // with left at 20 and a width of 100, i = 2 covers 60 to 80. toAlignedRect() then
                // widens the cell to whole pixels.
                for (int i = 0; i < 3; ++i) {
                    const QRect glyph =
                        QRectF(all.left() + all.width() * i / 5, all.top(), all.width() / 5, all.height())
                            .toAlignedRect();
                    int yellow = 0;
                    for (int y = glyph.top(); y <= glyph.bottom(); ++y)
                        for (int x = glyph.left(); x <= glyph.right(); ++x) {
                            const QColor c = shown.pixelColor(x, y);
                            // Adds 1 for each pixel with strong red and green and little blue. A
                            // pixel of 255, 200, 50 counts; white at 255, 255, 255 fails on blue,
                            // so a white glyph scores nothing.
                            yellow += c.red() > 180 && c.green() > 140 && c.blue() < 110;
                        }
                    // More than 20 such pixels are asked for, so a few stray ones at an edge do
                    // not pass. The message on failure is the index of the face, 0 to 2.
                    QVERIFY2(yellow > 20, qPrintable(QString::number(i)));
                }
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
        QTRY_VERIFY(networkIdle(*d.app));
    }

    // "Yangi guruh" over the real window, light and dark.
    void newGroupDialog_data()
    {
        // Qt Test runs newGroupDialog() once for each row here; the value is both the theme to set
        // and the ending of the picture's file name.
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void newGroupDialog()
    {
        QFETCH(QString, theme);
        DemoFixture d(DemoFixture::Chat::Unread);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        // Awaited before the window is made, so its first frame already has the right theme.
        await(d.app->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(w.window);
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        // Made-up people handed straight to the dialog, with no request for them. The picked id u2
        // has to match one of these, and its member_u2 item is the one waited for below.
        const QVariantList people{QVariantMap{{"id", "u1"}, {"name", "Malika Rahimova"}},
                                  QVariantMap{{"id", "u2"}, {"name", "Jasur Toshmatov"}},
                                  QVariantMap{{"id", "u3"}, {"name", "Bekzod Aliyev"}}};
        auto &nav = d.app->get<Navigator>();
        const QVariantMap props{{"people", people}, {"picked", QVariantList{"u2"}}, {"name", "Kechki smena"}};
        auto dialog = nav.push(ChatHomeScreenState::newGroupDialog(), props, Navigator::Dialog);
        QTRY_VERIFY_WITH_TIMEOUT(w.find("member_u2"), DemoFixture::kWaitMs);
        QVERIFY(w.find("createButton"));
        QVERIFY(nextFrame(w.window));
        saveScreenshot(w.window, "chat-new-group-" + theme);
        // Closed before the warnings are checked, so that a warning raised on closing counts too.
        nav.pop();
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }

    // Chat files go up for the channel's members only and come back with
    // their kind; the seed carries the four kinds of media.
    void mediaUploadAndSeed()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        ChatRepository &owner = d.app->get<ChatRepository>();
        const auto channels = await(owner.channels());
        QVERIFY(channels);
        const QString team = channelTitled(*channels, "Baraka jamoasi");
        const auto seeded = await(owner.messages(team));
        QVERIFY(seeded);
        // Maps each kind to its duration, for messages with an attachment only. When a kind occurs
        // twice, the later message replaces the earlier one.
        QHash<QString, std::optional<qint64>> media;
        for (const ChatMsg &m : *seeded)
            if (m.attachmentUrl)
                media.insert(m.kind, m.durationMs);
        QCOMPARE(media.value("VOICE"), std::optional<qint64>(7000));
        // An image only has to be present, while both video kinds must also carry a duration:
        // value() gives an empty optional for a missing kind and for a missing duration alike.
        QVERIFY(media.contains("IMAGE") && media.value("VIDEO") && media.value("VIDEO_NOTE"));

        // Must live to the end of the test, since the cashier's attempt further down uploads the
        // same file.
        QTemporaryDir dir;
        const QString file = dir.path() + "/voice_1.m4a";
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("voice");
        f.close();
        const auto up = await(owner.uploadChatMedia(team, file, "audio/mp4", ActionKey()));
        QVERIFY(up);
        // The upload answers with the broad type, audio for audio/mp4. The finer kind, VOICE, is
        // given by the sender in the message that follows.
        QCOMPARE(up->mediaType, QString("audio"));
        QVERIFY(up->url.startsWith("/media/uploads/"));
        // Upload and message are two steps: the first gives a URL, and only this call puts it into
        // the channel. The URL and the 3000 ms are then read back unchanged.
        QVERIFY(await(owner.sendMedia(
            team, ChatMediaMessage{up->mediaType, up->url, 3000, "VOICE", std::nullopt}, ActionKey())));
        const auto after = await(owner.messages(team));
        QCOMPARE(after->last().attachmentUrl, std::optional<QString>(up->url));
        QCOMPARE(after->last().durationMs, std::optional<qint64>(3000));

        // The cashier is not in the owner's talk with the admin.
        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        // The file and type are the ones accepted from the owner above, so what differs is the
        // account and the channel.
        QVERIFY(!await(cashier.app->get<ChatRepository>().uploadChatMedia("ch-owner-admin", file, "audio/mp4",
                                                                          ActionKey())));
    }

    // A message for a past time goes out at the next read; one for when the
    // other side is online at their next heartbeat; only the sender cancels.
    void scheduledDelivery()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        ChatRepository &owner = d.app->get<ChatRepository>();
        const QString dm = "ch-owner-cashier";
        const QString past = QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODateWithMs);
        const QString later = QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODateWithMs);
        QVERIFY(await(owner.scheduleMessage(dm, past, false, "O'tgan vaqt", ActionKey())));
        // No time and the flag set to true: this one waits for the other side to come online,
        // while its neighbours wait for a time.
        QVERIFY(await(owner.scheduleMessage(dm, std::nullopt, true, "Online bo'lsang", ActionKey())));
        QVERIFY(await(owner.scheduleMessage(dm, later, false, "Keyinroq", ActionKey())));
        // This read is what sends the overdue message, so it has to come before loadScheduled();
        // that is why two of the three are still pending afterwards.
        QVERIFY(await(owner.messages(dm))->last().text == "O'tgan vaqt");
        const auto read = await(owner.loadScheduled(dm));
        QVERIFY(read);
        const QList<ChatScheduledItem> pending = *read;
        QCOMPARE(pending.size(), 2);
        // The timed message comes first although it was scheduled after the one that waits for the
        // cashier. The cancellations below rely on index 0 being this one.
        QCOMPARE(pending.at(0).text, std::optional<QString>("Keyinroq"));
        QVERIFY(pending.at(1).sendWhenOnline);

        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        // The cashier belongs to this conversation but did not write the message, so being a
        // member is not enough to cancel it.
        QVERIFY(!await(cashier.app->get<ChatRepository>().cancelScheduled(pending.at(0).id, ActionKey())));
        await(cashier.app->get<DeviceRepository>().heartbeat());
        // The heartbeat released only the message that waited for the cashier. The one two days
        // ahead is still pending, which leaves something for the owner to cancel.
        QCOMPARE(await(owner.messages(dm))->last().text, QString("Online bo'lsang"));
        QVERIFY(await(owner.cancelScheduled(pending.at(0).id, ActionKey())));
        const auto left = await(owner.loadScheduled(dm));
        QVERIFY(left && left->isEmpty());
    }

    // The group's owner renames and adds members; others get 403; anyone
    // leaves.
    void groupSettings()
    {
        DemoFixture d(DemoFixture::Chat::Read);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        ChatRepository &owner = d.app->get<ChatRepository>();
        const auto info = await(owner.channelInfo("ch-team"));
        QVERIFY(info && info->isOwner);
        QCOMPARE(info->name, QString("Baraka jamoasi"));
        QCOMPARE(info->members.size(), 5);
        QVERIFY(info->members.at(0).isOwner);

        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        ChatRepository &theirs = cashier.app->get<ChatRepository>();
        // isOwner at the top level describes the account that asks: true for the owner above,
        // false here for the same channel.
        QVERIFY(!await(theirs.channelInfo("ch-team"))->isOwner);
        QVERIFY(!await(theirs.renameGroup("ch-team", "Boshqa", ActionKey())));
        QVERIFY(!await(theirs.addMembers("ch-team", {"usr-owner"}, ActionKey())));
        QVERIFY(await(owner.renameGroup("ch-team", "Baraka do'koni", ActionKey())));
        // Read in the cashier's copy, so it shows that the owner's rename reached the server and
        // that the refused name did not stay.
        QCOMPARE(await(theirs.channelInfo("ch-team"))->name, QString("Baraka do'koni"));

        const auto group = await(owner.createGroup("Kechki smena", {"usr-cashier"}, ActionKey()));
        QVERIFY(group);
        QVERIFY(await(owner.addMembers(*group, {"usr-store", "usr-admin"}, ActionKey())));
        // The creator is a member without being listed: the owner and the cashier make 2, the two
        // added make 4, and after the cashier leaves 3 remain.
        QCOMPARE(await(owner.channelInfo(*group))->members.size(), 4);
        QVERIFY(await(theirs.leaveGroup(*group, ActionKey())));
        QCOMPARE(await(owner.channelInfo(*group))->members.size(), 3);
        // Once out of the group, the cashier can no longer read its details at all.
        QVERIFY(!await(theirs.channelInfo(*group)));
    }

    // Pictures: the media in the team conversation, the locked recording
    // bar, the caption dialog, the scheduled list and the group sheet.
    void mediaScreens_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void mediaScreens()
    {
        QFETCH(QString, theme);
        DemoFixture d(DemoFixture::Chat::Read);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        await(d.app->get<SettingsController>().setTheme(theme));
        chat::fakeRecorder(*d.app);
        // One message with a time and one that waits for someone to be online, so the scheduled
        // list further down shows both sorts.
        QVERIFY(await(d.app->get<ChatRepository>().scheduleMessage(
            "ch-team", QDateTime::currentDateTimeUtc().addDays(1).toString(Qt::ISODateWithMs), false,
            "Ertalab inventarizatsiya", ActionKey())));
        QVERIFY(await(d.app->get<ChatRepository>().scheduleMessage("ch-team", std::nullopt, true,
                                                                   "Hisobotni yuboring", ActionKey())));
        AppWindow w;
        QVERIFY(w.window);
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
        auto &nav = d.app->get<Navigator>();
        const QVariantMap args{{"channelId", "ch-team"}, {"title", "Baraka jamoasi"}, {"isGroup", true}};
        auto page = nav.push(Routes::url(Routes::ChatConversation), args, Navigator::Page);
        QTRY_VERIFY_WITH_TIMEOUT(
            stateOf<ChatConversationScreenState>(w.window, "chatConversationScreen") &&
                stateOf<ChatConversationScreenState>(w.window, "chatConversationScreen")->status() == "ready",
            DemoFixture::kWaitMs);
        // Taken only once the page is ready. The pointer comes from the page's own property, so it
        // must not be used after the last pop closes that page.
        auto *state = stateOf<ChatConversationScreenState>(w.window, "chatConversationScreen");
        int image = -1;
        // Finds the first image's place in the shown messages, with -1 for none. That index serves
        // as the row to scroll to.
        for (int i = 0; i < state->shown().size(); ++i)
            if (state->shown().at(i).kind == "IMAGE" && image < 0)
                image = i;
        QVERIFY(image >= 0);
        QQuickItem *list = w.findAny("messageList");
        QVERIFY(list);
        QTRY_VERIFY(w.find("composer"));
        // The first load's jump to the end may come late: place the view
        // until the four kinds of media show together.
        const auto mediaShown = [&] {
            // Called by name through the meta-object, because the list is held here as a plain
            // QQuickItem, which has no such method.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, image),
                                      Q_ARG(int, 0)); // Beginning
            QQuickItem *picture = w.find("imageBubble");
            return picture && picture->height() > 0 && w.find("voiceBubble") && w.find("videoBubble") &&
                   w.find("videoNoteBubble");
        };
        QTRY_VERIFY_WITH_TIMEOUT(mediaShown(), DemoFixture::kWaitMs);
        QVERIFY(!w.find("brokenImage"));
        QVERIFY(nextFrame(w.window));
        saveScreenshot(w.window, "chat-media-" + theme);

        state->holdStarted();
        // Five ticks by hand stand for five seconds without waiting for them, which gives the 0:05
        // checked below.
        for (int i = 0; i < 5; ++i)
            state->voiceTick();
        // The waits below run the event loop, where a live ticker could move the time on to 0:06
        // and break the comparison.
        state->recordTicker().stop();
        state->holdMoved(80);
        QTRY_VERIFY(w.find("recordingBar") && w.find("recordingBar")->height() > 0);
        QVERIFY(nextFrame(w.window));
        QCOMPARE(w.find("recordingTime")->property("text").toString(), QString("Yozilyapti  0:05"));
        saveScreenshot(w.window, "chat-recording-locked-" + theme);
        // Awaited so that the recording is over before the caption dialog opens above the same
        // page.
        await(state->finishVoice(false));

        const QString picture = d.t.dir.path() + "/rasm.png";
        // A plain one-colour picture written to disk, so the dialog loads a real file and its look
        // does not depend on the seed.
        QImage photo(640, 420, QImage::Format_RGB32);
        photo.fill(QColor(0x4F, 0xC3, 0xF7));
        QVERIFY(photo.save(picture));
        auto caption = nav.push(ChatConversationScreenState::captionDialogUrl(),
                                QVariantMap{{"imageUrl", localFileUrl(picture)}}, Navigator::Dialog);
        QTRY_VERIFY(w.find("captionField"));
        // The field can be there before the image has loaded; without this wait the picture could
        // show an empty frame.
        QTRY_VERIFY(w.find("captionImage")->property("ready").toBool());
        QVERIFY(nextFrame(w.window));
        saveScreenshot(w.window, "chat-caption-" + theme);
        nav.pop();

        state->showScheduled();
        QTRY_VERIFY_WITH_TIMEOUT(w.find("chatScheduledSheet"), DemoFixture::kWaitMs);
        saveScreenshot(w.window, "chat-scheduled-" + theme);
        nav.pop();

        state->openGroupInfo();
        QTRY_VERIFY_WITH_TIMEOUT(w.find("chatGroupSheet"), DemoFixture::kWaitMs);
        QTRY_VERIFY(w.find("ownerMark"));
        saveScreenshot(w.window, "chat-group-" + theme);
        nav.pop();
        // The pop before this closes the group sheet; this one closes the conversation page
        // itself.
        nav.pop();
        // A refresh still on its way must land before the container goes.
        QTRY_VERIFY(networkIdle(*d.app));
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }
};

// Supplies main() for the test class. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(ChatDemoTest)
#include "test_chat_demo.moc"
