/*
 * Drives the profile page's state object against a scripted server and checks the form, the
 * requests sent and the snack messages. Each `_data` slot supplies rows of scripted replies and
 * expected results to the slot of the same name. `Page` signs a user in, restarts the container
 * and awaits the first load, so a test begins with the load finished. Replies to later requests
 * are registered before the task that sends them starts. Tasks that open a sheet or dialog are
 * started, answered through `Navigator::pop` and only then awaited. The last two tests work on
 * real image files and need no server.
 */
#include "features/profile/profile_screen_state.h"
#include "profile_fixture.h"
#include "replies.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

using namespace profile;

namespace {

// One path serves three requests that differ only by method: GET loads the profile, PATCH saves
// the form and PUT changes the password. Replies and request checks must therefore name the method
// as well.
const QString kMe = QStringLiteral("/api/users/me");

// The status comes first, then the body. The phone is bare digits on purpose, so that a load has
// to group it: 998901234567 is shown as +998 90 123 45 67.
const char *kProfile = R"(200 {"data":{"name":"Ali","phone":"998901234567","position":"Kassir",
    "email":"ali@x.uz","role":"CASHIER","avatarUrl":"/media/old.jpg"}})";

// A signed-in user whose profile the server has; the page loaded.
struct Page
{
    // Runs the whole start-up in order and returns with the load finished, whether it succeeded or
    // failed. A test can change the outcome of that first read only through `profileReply`.
    explicit Page(TestContext &t, const QString &profileReply = QString::fromUtf8(kProfile))
    {
        // The session is stored before the restart so that the container started next finds a
        // signed-in user; the wait below lets that sign-in settle before the page is made.
        shell::storeSignedIn(t, shell::userJson("u1", "CASHIER", "ali@x.uz"));
        t.restart();
        QTRY_VERIFY(!t->get<AuthController>().state().loading);
        // Registered before `loadTask` runs, because the read must meet this reply.
        t.server.on("GET", kMe, replyOf(profileReply));
        page = std::make_unique<ProfileScreenState>(t.ctx()); // made in the container that now runs
        await(state().loadTask());
    }
    ProfileScreenState &state() { return *page; }
    std::unique_ptr<ProfileScreenState> page;
};

// `format` serves twice, as the file's suffix and as the encoder's name. The fill is half
// transparent (alpha 128 of 255), so a PNG source carries an alpha channel that a JPEG cannot
// hold.
QString makeImage(const QString &dir, int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(200, 10, 10, 128));
    const QString path = dir + QStringLiteral("/source.") + QLatin1String(format);
    image.save(path, format);
    return path;
}

} // namespace

class ProfileScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("form"); // name, phone, position, avatar, email, role
        QTest::newRow("full profile")
            << QString::fromUtf8(kProfile)
            << QStringList{"Ali", "+998 90 123 45 67", "Kassir", "/media/old.jpg", "ali@x.uz", "CASHIER"};
        // A number that already has its spaces must come through unchanged. The keys missing from
        // this reply become empty strings.
        QTest::newRow("grouped already") << R"(200 {"data":{"name":"Ali","phone":"+998 90 123 45 67"}})"
                                         << QStringList{"Ali", "+998 90 123 45 67", "", "", "", ""};
        QTest::newRow("no phone") << R"(200 {"data":{"name":"Ali","phone":""}})"
                                  << QStringList{"Ali", "", "", "", "", ""};
        // A number from another country keeps the server's own spelling; the +998 grouping is not
        // forced on it.
        QTest::newRow("foreign number") << R"(200 {"data":{"phone":"+7 999 123 45 67"}})"
                                        << QStringList{"", "+7 999 123 45 67", "", "", "", ""};
        // A number, a null and an array stand where strings are expected. Each gives an empty
        // field, yet the load still counts as successful: `load` expects the status "ready" for
        // this row.
        QTest::newRow("wrong kinds") << R"(200 {"data":{"name":5,"phone":null,"role":["OWNER"]}})"
                                     << QStringList{"", "", "", "", "", ""};
        QTest::newRow("not found") << R"(404 {"error":"E"})" << QStringList{"", "", "", "", "", ""};
        QTest::newRow("transport fault") << "drop" << QStringList{"", "", "", "", "", ""};
    }
    // The form takes what the server has; a failed read leaves it empty, says
    // nothing in the snack bar and shows the error view in place of the form.
    void load()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, form);
        TestContext t;
        // Attached before the page is made, unlike in the later tests, because the load runs
        // inside `Page`'s constructor and its silence is what is checked here.
        SnackLog snacks(t);
        Page page(t, reply);
        const ProfileScreenState &s = page.state();
        QCOMPARE((QStringList{s.name(), s.phone(), s.position(), s.avatarUrl(), s.email(), s.role()}), form);
        QVERIFY(!s.loading());
        // The expected status is derived from the row's name. Renaming one of the two failing
        // rows, or adding another, means changing this condition too.
        const QByteArray tag = QTest::currentDataTag();
        const bool failed = tag == "not found" || tag == "transport fault";
        QCOMPARE(s.status(), failed ? QString("failed") : QString("ready"));
        QVERIFY(snacks.texts.isEmpty());
    }

    void save_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("activeName"); // the account's name afterwards
        // The spaces matter: " Vali " goes out and reaches the account as "Vali", while the field
        // itself still holds " Vali ".
        QTest::newRow("saved") << " Vali "
                               << "200 {}"
                               << "Saqlandi"
                               << "Vali";
        // The account is called "Ali u1" while the loaded profile says "Ali". The failing rows
        // thus also show that loading a profile does not rename the account; only a successful
        // save does.
        QTest::newRow("refused with a text") << "Vali"
                                             << R"(400 {"error":"Telefon band"})"
                                             << "Telefon band"
                                             << "Ali u1";
        // With no error text in the body, the page falls back to its own message.
        QTest::newRow("refused without") << "Vali"
                                         << "400 {}"
                                         << "Saqlanmadi"
                                         << "Ali u1";
        QTest::newRow("transport fault") << "Vali"
                                         << "drop"
                                         << "Tarmoq xatosi"
                                         << "Ali u1";
        // The scripted reply would accept the save, so the message and the missing request show
        // that a blank name is stopped before anything is sent.
        QTest::newRow("blank name") << "   "
                                    << "200 {}"
                                    << "Ismni kiriting"
                                    << "Ali u1";
    }
    // Trimmed values go out; a success renames the active account too.
    void save()
    {
        QFETCH(QString, name);
        QFETCH(QString, reply);
        QFETCH(QString, message);
        QFETCH(QString, activeName);
        TestContext t;
        Page page(t);
        SnackLog snacks(t);
        t.server.on("PATCH", kMe, replyOf(reply));
        page.state().setName(name);
        page.state().setPhone(QStringLiteral(" +998 90 123 45 67 "));
        page.state().setPosition(QStringLiteral(" Sotuvchi "));
        await(page.state().saveTask());
        QCOMPARE(snacks.texts, QStringList{message});
        QVERIFY(!page.state().saving());
        QCOMPARE(page.state().name(), name); // a refusal keeps what was typed
        QCOMPARE(t->get<AuthController>().state().user->name, activeName);
        const auto sent = t.server.requestsTo("PATCH", kMe);
        if (name.trimmed().isEmpty()) {
            QVERIFY(sent.isEmpty());
            return;
        }
        QVERIFY(!sent.isEmpty());
        // The whole body is compared, so an extra field, such as the email or role that the form
        // also holds, would fail the test.
        QCOMPARE(sent.first().json,
                 QJsonValue(QJsonObject{
                     {"name", name.trimmed()}, {"phone", "+998 90 123 45 67"}, {"position", "Sotuvchi"}}));
    }

    // A page closed while its request runs shows nothing afterwards.
    void nothingShownOnceThePageHasGone()
    {
        TestContext t;
        auto page = std::make_unique<Page>(t);
        SnackLog snacks(t);
        t.server.on("PATCH", kMe, replyOf("200 {}", 200));
        // The task is kept outside the page so that it can still be awaited once the page is
        // destroyed.
        auto saving = page->state().saveTask();
        // Waits until the server has the request; otherwise the page might be closed before
        // anything was sent, and the test would prove nothing about a running save.
        QTRY_COMPARE(t.server.count("PATCH", kMe), 1);
        page.reset();
        // The save has ended: a snack, had it been shown, came before.
        await(std::move(saving));
        QVERIFY(snacks.texts.isEmpty());
    }

    void changeAvatar_data()
    {
        // An invalid variant means the sheet was closed without a choice.
        QTest::addColumn<QVariant>("choice"); // the sheet's answer
        QTest::addColumn<QString>("picked");  // "cancel", "unreadable" or "file"
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("avatar");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("uploads");
        const QStringList none;
        // A file is ready to be picked, so the absence of an upload comes from the dismissed sheet
        // alone.
        QTest::newRow("sheet dismissed") << QVariant() << "file"
                                         << ""
                                         << "/media/old.jpg" << none << 0;
        QTest::newRow("pick cancelled") << QVariant(1) << "cancel"
                                        << ""
                                        << "/media/old.jpg" << none << 0;
        QTest::newRow("uploaded") << QVariant(1) << "file"
                                  << R"(200 {"url":"/media/new.jpg"})"
                                  << "/media/new.jpg" << QStringList{"Rasm yangilandi"} << 1;
        QTest::newRow("upload refused") << QVariant(1) << "file"
                                        << R"(413 {"error":"katta"})"
                                        << "/media/old.jpg" << QStringList{"Rasm yuklanmadi"} << 1;
        QTest::newRow("upload fault") << QVariant(1) << "file"
                                      << "drop"
                                      << "/media/old.jpg" << QStringList{"Rasm yuklanmadi"} << 1;
        // Differs from a cancelled pick: a picture was chosen but its path is empty. The user gets
        // a message, yet nothing is uploaded.
        QTest::newRow("unreadable picture") << QVariant(1) << "unreadable"
                                            << ""
                                            << "/media/old.jpg" << QStringList{"Rasm yuklanmadi"} << 0;
    }
    void changeAvatar()
    {
        QFETCH(QVariant, choice);
        QFETCH(QString, picked);
        QFETCH(QString, reply);
        QFETCH(QString, avatar);
        QFETCH(QStringList, messages);
        QFETCH(int, uploads);
        TestContext t;
        Page page(t);
        SnackLog snacks(t);
        ScriptedPicks &images = scriptImages(t);
        const QString file = t.dir.path() + QStringLiteral("/picked.jpg");
        // The temporary object closes the file at the end of the statement. What stays is an empty
        // file on disk, whose removal is checked after the upload.
        QFile(file).open(QIODevice::WriteOnly);
        // "cancel" matches neither branch and leaves `images.next` as it was, which stands for a
        // pick without a result.
        if (picked == QLatin1String("file"))
            images.next = ImagePicker::Picked{file};
        else if (picked == QLatin1String("unreadable"))
            images.next = ImagePicker::Picked{QString()};
        if (!reply.isEmpty())
            t.server.on("POST", "/api/upload", replyOf(reply));

        // Only started here: the task waits for the sheet's answer, which comes from the `pop`
        // below, so awaiting it at this point would never finish.
        auto changing = page.state().changeAvatarTask();
        QCOMPARE(topRoute(t), QStringLiteral("AvatarSourceSheet.qml"));
        QCOMPARE(t->get<Navigator>().routes().last().kind, Navigator::Sheet);
        t->get<Navigator>().pop(choice);
        await(std::move(changing));

        QCOMPARE(page.state().avatarUrl(), avatar);
        QCOMPARE(snacks.texts, messages);
        QVERIFY(!page.state().uploading());
        const auto sent = t.server.requestsTo("POST", "/api/upload");
        // `uploads` works as a yes or no here: zero means no request at all, anything else at
        // least one.
        QCOMPARE(sent.isEmpty(), uploads == 0);
        if (uploads) {
            QCOMPARE(images.asked, QStringList{"1 80 800"});
            // In a multipart body an empty line parts a field's headers from its value, so this
            // finds the field `kind` with a value starting with "avatar".
            QVERIFY(sent.first().body.contains("name=\"kind\"\r\n\r\navatar"));
            QVERIFY(!QFile::exists(file)); // the scaled copy is not left behind
        }
    }

    void changePassword_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("message"); // "" when nothing is sent
        // The spaces around both passwords must survive: the expected body is built from this same
        // map, so a trimmed " eski " would not match.
        const QVariantMap typed{{"current", " eski "}, {"next", "yangi1 "}};
        const QVariantMap empty{{"current", ""}, {"next", ""}};
        QTest::newRow("changed") << QVariant(typed) << "200 {}"
                                 << "Parol o'zgartirildi";
        // Empty passwords are still sent. The refusal has no body, so the page shows its own
        // message.
        QTest::newRow("both empty, refused bare") << QVariant(empty) << "400"
                                                  << "O'zgartirilmadi";
        QTest::newRow("refused with a text") << QVariant(typed) << R"(400 {"error":"Joriy parol noto'g'ri"})"
                                             << "Joriy parol noto'g'ri";
        QTest::newRow("transport fault") << QVariant(typed) << "drop"
                                         << "Tarmoq xatosi";
        // This row and the next close the dialog in two ways, with no value and with false. The
        // server would accept the change in both, so an unwanted request would show up.
        QTest::newRow("cancelled") << QVariant() << "200 {}"
                                   << "";
        QTest::newRow("closed with false") << QVariant(false) << "200 {}"
                                           << "";
    }
    // Both passwords go out as typed; the server decides on their length.
    void changePassword()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, reply);
        QFETCH(QString, message);
        TestContext t;
        Page page(t);
        SnackLog snacks(t);
        t.server.on("PUT", kMe, replyOf(reply));
        auto changing = page.state().changePasswordTask();
        QCOMPARE(topRoute(t), QStringLiteral("PasswordDialog.qml"));
        QCOMPARE(t->get<Navigator>().routes().last().kind, Navigator::Dialog);
        t->get<Navigator>().pop(answer);
        await(std::move(changing));
        const auto sent = t.server.requestsTo("PUT", kMe);
        if (message.isEmpty()) {
            QVERIFY(sent.isEmpty());
            QVERIFY(snacks.texts.isEmpty());
            return;
        }
        QCOMPARE(snacks.texts, QStringList{message});
        const QVariantMap typed = answer.toMap();
        QCOMPARE(sent.first().json, QJsonValue(QJsonObject{{"currentPassword", typed["current"].toString()},
                                                           {"newPassword", typed["next"].toString()}}));
    }

    // A picked picture is handed on as a JPEG no wider than asked.
    void preparePicture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("result");
        // 1600 is halved to the limit of 800, and the height follows from 1200 to 600, keeping the
        // proportions.
        QTest::newRow("wide png with alpha") << 1600 << 1200 << "png" << QSize(800, 600);
        QTest::newRow("narrow jpeg") << 640 << 480 << "jpg" << QSize(640, 480);
        // Only the width is limited: 800 is just allowed, and a height of 2000 stays as it is. A
        // picture narrower than the limit is not enlarged either, as the row above shows.
        QTest::newRow("exactly the limit") << 800 << 2000 << "png" << QSize(800, 2000);
    }
    void preparePicture()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, format);
        QFETCH(QSize, result);
        QTemporaryDir dir;
        const QString source = makeImage(dir.path(), width, height, qPrintable(format));
        // Nothing exists at "/out" before the call, so `prepare` has to create what it needs
        // there.
        const QString out = ImagePicker::prepare(source, dir.path() + "/out", 80, 800);
        QVERIFY(!out.isEmpty());
        // Holds even for the narrow JPEG, which needs no scaling. The avatar upload deletes the
        // file it was handed, so that file must not be the user's original.
        QVERIFY(out != source);
        QImageReader reader(out);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), result);
    }

    // Covers a file whose suffix promises a picture but whose content is text, and a path where no
    // file exists. Both give an empty string, the value that the "unreadable" avatar row puts into
    // its pick.
    void unreadablePicture()
    {
        QTemporaryDir dir;
        QFile f(dir.path() + "/x.jpg");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Closing flushes the text to disk before `prepare` opens the file by name.
        f.close();
        QCOMPARE(ImagePicker::prepare(f.fileName(), dir.path(), 80, 800), QString());
        QCOMPARE(ImagePicker::prepare(dir.path() + "/missing.png", dir.path(), 80, 800), QString());
    }
};

QTEST_MAIN(ProfileScreenTest)
#include "test_profile_screen.moc"
