#include "../demo/demo_fixture.h"
#include "app_window.h"
#include "backoffice/chat_repository.h"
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

#include <QJsonDocument>
#include <QQuickItem>
#include <QtTest>

namespace {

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
    explicit SecondCopy(DemoFixture &d)
    {
        AppContext::Options options = t.options();
        options.baseUrl = d.server->baseUrl();
        app = std::make_unique<AppContext>(options);
        app->provide<SystemSound>(std::make_unique<SilentSound>(*app));
    }
    ApiResponse signIn(const QString &email)
    {
        ApiResponse r = await(app->apiClient().post(
            "/api/auth/login", QJsonObject{{"email", email}, {"password", QStringLiteral("demo1234")}}));
        if (r.status == 200)
            await(app->secureStore().saveToken(r.json[QStringLiteral("token")].toString()));
        return r;
    }
    TestContext t;
    std::unique_ptr<AppContext> app;
};

QString channelTitled(const QList<ChatChannelSummary> &channels, const QString &title)
{
    for (const ChatChannelSummary &c : channels)
        if (c.title == title)
            return c.id;
    return {};
}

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
        qint64 unread = 0;
        for (const ChatChannelSummary &c : *channels)
            unread += c.unread;
        QVERIFY(unread > 0);
        const auto poll = await(chat.poll());
        QVERIFY(poll);
        QCOMPARE(poll->unread, unread);
        const auto messages = await(chat.messages(team));
        QVERIFY(messages && messages->size() > 5);
        bool call = false, image = false, reacted = false;
        for (const ChatMsg &m : *messages) {
            call |= m.kind == "CALL";
            image |= m.kind == "IMAGE" && m.attachmentUrl;
            reacted |= !m.reactions.isEmpty();
        }
        QVERIFY(call && image && reacted);
        QVERIFY(await(chat.poll())->unread < unread);
        const auto users = await(chat.users());
        QVERIFY(users && users->size() == 4);

        SecondCopy cashier(d);
        QCOMPARE(cashier.signIn(DemoFixture::kCashier).status, 200);
        QVERIFY(await(cashier.app->get<ChatRepository>().poll())->unread > 0);
        const auto theirs = await(cashier.app->get<ChatRepository>().channels());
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
        QCOMPARE(await(owner.openDm(cashierId, ActionKey())), dm);
        QVERIFY(await(owner.send(*dm, "Salom, Malika!", "TEXT", ActionKey())));

        await(poller.tick());
        QCOMPARE(cashier.app->get<ChatUnread>().count(), before + 1);
        QCOMPARE(lastSnack(cashier.app->get<Snackbar>()), QString("💬 1 ta yangi xabar"));
        const auto seen = await(cashier.app->get<ChatRepository>().messages(*dm));
        QVERIFY(seen && seen->last().text == "Salom, Malika!" && !seen->last().mine);
        QVERIFY(
            await(cashier.app->get<ChatRepository>().reactMessage(seen->last().id, kChatHeart, ActionKey())));
        QCOMPARE(await(owner.messages(*dm))->last().reactions.value(0).count, 1);
        QVERIFY(!await(cashier.app->get<ChatRepository>().deleteMessage(seen->last().id, ActionKey())));
        QVERIFY(await(owner.deleteMessage(seen->last().id, ActionKey())));
        QVERIFY(await(owner.messages(*dm))->last().text != "Salom, Malika!");
    }

    // The owner in two copies: removing one's device from the other signs
    // the first out at its second poll.
    void removedDeviceSignsOut()
    {
        DemoFixture d(DemoFixture::Chat::Unread);
        d.app->provide<SystemSound>(std::make_unique<SilentSound>(*d.app));
        const ApiResponse login = d.signIn(DemoFixture::kOwner);
        QCOMPARE(login.status, 200);
        const QJsonObject user = login.json[QStringLiteral("user")].toObject();
        await(d.app->secureStore().saveUser(
            QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact))));
        QTRY_VERIFY(!d.app->get<AuthController>().state().loading);
        QVERIFY(d.app->get<AuthController>().state().user);
        SecondCopy other(d);
        QCOMPARE(other.signIn(DemoFixture::kOwner).status, 200);
        await(d.app->get<DeviceRepository>().heartbeat());
        const QString mine = await(d.app->deviceInfo().id());
        QVERIFY(await(other.app->get<DeviceRepository>().removeDevice(mine)));

        ChatPoller &poller = d.app->get<ChatPoller>();
        poller.start();
        await(poller.tick());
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
                    QTRY_VERIFY_WITH_TIMEOUT(
                        stateOf<ChatHomeScreenState>(w, "chatHomeScreen") &&
                            stateOf<ChatHomeScreenState>(w, "chatHomeScreen")->status() == "ready",
                        DemoFixture::kWaitMs);
                    QVERIFY(findItem(w->contentItem(), "assistantRow"));
                    QQuickItem *tabs = findItem(w->contentItem(), "chatTabs");
                    QVERIFY(tabs);
                    tabs->setProperty("currentIndex", tab);
                    if (tab == 1)
                        QTRY_VERIFY(findItem(w, "onlineText"));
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
                QTRY_VERIFY_WITH_TIMEOUT(findItem(w, "callPill") && findItem(w, "reactionChip"),
                                         DemoFixture::kWaitMs);
                QVERIFY(findItem(w, "daySeparator"));
                QVERIFY(!findItem(w, "onlineLine"));
            });
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // "Yangi guruh" over the real window, light and dark.
    void newGroupDialog_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << "light";
        QTest::newRow("dark") << "dark";
    }
    void newGroupDialog()
    {
        QFETCH(QString, theme);
        DemoFixture d(DemoFixture::Chat::Unread);
        QCOMPARE(d.signIn(DemoFixture::kOwner).status, 200);
        await(d.app->get<SettingsController>().setTheme(theme));
        AppWindow w;
        QVERIFY(w.window);
        QVERIFY(QTest::qWaitForWindowExposed(w.window));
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
        nav.pop();
        QVERIFY2(w.warnings.messages.isEmpty(), qPrintable(w.warnings.messages.join('\n')));
    }
};

QTEST_MAIN(ChatDemoTest)
#include "test_chat_demo.moc"
