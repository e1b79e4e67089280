/*
 * Tests the app's own update against a fake back office: comparing versions, reading the manifest,
 * downloading the installer and handing it to a launcher. downloadAndInstall gives nullopt on
 * success and otherwise a text for the user, so most checks pair that result with what the
 * launcher saw and what is left in the temporary folder. Tests that look at the hand-over put
 * their own launcher into the context before the download starts. The certificate authority of the
 * fake server is set through a static call, which is why it is reset after each test.
 */
#include "../backoffice/endpoint_rows.h"
#include "core/installer_download.h"
#include "core/installer_launcher.h"
#include "core/secure_store.h"
#include "core/update_service.h"
#include "file_mode.h"
#include "platform/system_installer_launcher.h"

#include <QDirIterator>
#include <QFileInfo>

using namespace rows;

namespace {

// Stands in for the system hand-over, which cannot run here.
class RecordingLauncher : public InstallerLauncher
{
public:
    using InstallerLauncher::InstallerLauncher;
    // Takes down content and permissions during the call, because the service removes the download
    // after a refusal and a test could no longer look at it. The result is nullopt, meaning
    // accepted, unless a test has set a refusal.
    std::optional<QString> launch(const QString &path) override
    {
        launched = path;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        // These are the permissions of the folder around the installer; the file itself is covered
        // by othersRead.
        permissions = QFileInfo(QFileInfo(path).path()).permissions();
        othersRead = readableByOthers(path);
        return refusal;
    }
    void quitApp() override { ++quits; }

    // Set before the download to make the hand-over fail with this text.
    std::optional<QString> refusal;
    QString launched;
    QByteArray bytes;
    QFile::Permissions permissions;
    QString othersRead; // why others could read the installer, if they could
    int quits = 0;
};

// Registers a recording launcher in the context and gives back a reference for the checks. The
// context takes ownership, so the reference holds only while the context keeps this launcher. Call
// it before the download, or the hand-over goes elsewhere.
RecordingLauncher &recordLaunches(TestContext &t)
{
    auto launcher = std::make_unique<RecordingLauncher>(t.ctx());
    // Taken before the move: moving the unique_ptr empties the pointer but leaves the object where
    // it is.
    RecordingLauncher &ref = *launcher;
    t->provide<InstallerLauncher>(std::move(launcher));
    return ref;
}

// The platform launcher with the system's signature check scripted.
class SignedLauncher : public SystemInstallerLauncher
{
public:
    using SystemInstallerLauncher::Signature;
    // The pinned publisher goes to the base class, which makes the decision; only the signature it
    // decides on is supplied here.
    SignedLauncher(AppContext &ctx, QString publisher, Signature signature)
        : SystemInstallerLauncher(ctx, std::move(publisher))
        , m_signature(std::move(signature))
    {
    }
    QStringList started;
    // Does nothing, so an accepted installer leaves the test process running.
    void quitApp() override {}

protected:
    // Ignores the path. The real comparison of trust and publisher then runs on a small test file
    // that carries no signature.
    Signature signatureOf(const QString &) const override { return m_signature; }
    // Records the path instead of running the file. An entry here means that the signature
    // decision let the file through.
    bool start(const QString &path) override
    {
        started << path;
        return true;
    }

private:
    Signature m_signature;
};

const QString kManifest = QStringLiteral("/app/dorvexa-latest.json");

// 3 MiB in a pattern that repeats only every 256 bytes, as 7 and 256 share no factor. A lost byte
// or a piece out of step then shows when the whole arrays are compared, which a file of equal
// bytes would hide.
QByteArray installerBytes()
{
    QByteArray b(3 * 1024 * 1024, '\0');
    for (int i = 0; i < b.size(); ++i)
        b[i] = char(i * 7);
    return b;
}

} // namespace

class UpdateServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, failed ones included, so an
    // authority set for one does not carry over to the next.
    void cleanup() { ApiClient::setCaCertBytes({}); }

    void isNewer_data()
    {
        QTest::addColumn<QString>("offered");
        QTest::addColumn<bool>("newer");
        QTest::newRow("fifth part above") << "0.0.0.0.18" << true;
        QTest::newRow("fourth part decides") << "0.0.0.1" << true;
        // Past the fifth part the built-in version counts as zero, so .17.1 is newer while .17.0
        // is equal.
        QTest::newRow("extra part") << "0.0.0.0.17.1" << true;
        QTest::newRow("equal") << "0.0.0.0.17" << false;
        QTest::newRow("equal with trailing zero") << "0.0.0.0.17.0" << false;
        QTest::newRow("lower") << "0.0.0.0.9" << false;
        // A part that is not wholly a number rules the offer out, even though 18 alone would be
        // newer.
        QTest::newRow("non-numeric part") << "0.0.0.0.18-beta" << false;
        QTest::newRow("blanks around parts") << " 0. 0 .0.0. 18 " << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("major") << "1" << true;
    }
    void isNewer()
    {
        QFETCH(QString, offered);
        QFETCH(bool, newer);
        // Pins the version the rows were written for. When the built-in version is raised, this
        // fails first and points to the rows that need new numbers.
        QCOMPARE(UpdateService::builtInVersion(), QStringLiteral("0.0.0.0.17"));
        QCOMPARE(UpdateService::isNewer(offered), newer);
    }

    // An update comes only from status 200 with a JSON object in which version and apkUrl are
    // texts and the version is newer. A wrong type in exeUrl or notes drops the whole offer, not
    // just that field. Each fault gives the same empty answer, with no error for the caller.
    void check_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>(
            "expected"); // "version|exeUrl|notes", exeUrl "-" for none; "" for no update
        // Blanks are trimmed from the version and the address, while the notes stay exactly as
        // sent.
        QTest::newRow("newer")
            << R"(200 {"version":" 0.0.0.0.18 ","apkUrl":"a","exeUrl":" https://x/s.exe ","notes":" N "})"
            << "0.0.0.0.18|https://x/s.exe| N ";
        // An empty apkUrl will do, since the field only has to be present as text. Without exeUrl
        // the update is still reported, just with no address to download from.
        QTest::newRow("no exeUrl, no notes") << R"(200 {"version":"0.0.0.0.18","apkUrl":""})"
                                             << "0.0.0.0.18|-|";
        QTest::newRow("no apkUrl") << R"(200 {"version":"0.0.0.0.18","exeUrl":"https://x/s.exe"})"
                                   << "";
        QTest::newRow("apkUrl null") << R"(200 {"version":"0.0.0.0.18","apkUrl":null})"
                                     << "";
        QTest::newRow("no version") << R"(200 {"apkUrl":"a"})"
                                    << "";
        QTest::newRow("numeric version") << R"(200 {"version":18,"apkUrl":"a"})"
                                         << "";
        QTest::newRow("numeric notes") << R"(200 {"version":"0.0.0.0.18","apkUrl":"a","notes":5})"
                                       << "";
        QTest::newRow("exeUrl not text") << R"(200 {"version":"0.0.0.0.18","apkUrl":"a","exeUrl":[]})"
                                         << "";
        QTest::newRow("same version") << R"(200 {"version":"0.0.0.0.17","apkUrl":"a"})"
                                      << "";
        // The body is a good offer here and in the next row, so the status alone has to rule it
        // out.
        QTest::newRow("not found") << R"(404 {"version":"0.0.0.0.18","apkUrl":"a"})"
                                   << "";
        QTest::newRow("server error") << R"(500 {"version":"0.0.0.0.18","apkUrl":"a"})"
                                      << "";
        QTest::newRow("list") << R"(200 [{"version":"0.0.0.0.18","apkUrl":"a"}])"
                              << "";
        QTest::newRow("not JSON") << "200 <html></html>"
                                  << "";
        QTest::newRow("transport fault") << "drop"
                                         << "";
    }
    void check()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        TestContext t;
        t.server.on("GET", kManifest, replyOf(reply));
        const std::optional<UpdateInfo> info = await(t->get<UpdateService>().check());
        QString got;
        // Without an update the text stays empty. An offer always contains the two bars, so the
        // two outcomes cannot be mistaken for each other.
        if (info)
            got = info->version + u'|' + info->exeUrl.value_or(QStringLiteral("-")) + u'|' + info->notes;
        QCOMPARE(got, expected);
    }

    // A manifest served as plain text is read like one served as JSON; the
    // request carries the time and never the back-office token.
    void checkRequest()
    {
        TestContext t;
        // A fixed time makes the t value in the query predictable to the millisecond.
        t.clock = std::make_shared<FixedClock>(QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC));
        t.restart();
        // A token has to be saved first; with none, the missing Authorization header would prove
        // nothing.
        await(t->secureStore().saveToken(QStringLiteral("secret-token")));
        t.server.on("GET", kManifest,
                    FakeReply::text(200, R"({"version":"0.0.0.0.18","apkUrl":"a"})", "text/plain"));
        QVERIFY(await(t->get<UpdateService>().check()).has_value());
        QCOMPARE(t.server.requests.size(), 1);
        const RecordedRequest r = t.server.last();
        QCOMPARE(sentPath(r), kManifest);
        QCOMPARE(sentQuery(r), QStringLiteral("t=1700000000123"));
        QVERIFY(!r.hasHeader("Authorization"));
    }

    // Each body comes with status 200 and a JSON content type, so nothing but its content can turn
    // it down. The check must answer nullopt and not throw.
    void malformedManifests()
    {
        TestContext t;
        for (const QByteArray &body : malformedBodies()) {
            t.server.on("GET", kManifest, FakeReply::text(200, body, "application/json"));
            QVERIFY(!await(t->get<UpdateService>().check()).has_value());
        }
    }

    // Only an https address is fetched; nothing is sent otherwise.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("exeUrl");
        QTest::addColumn<QString>("error");
        // A missing and a blank address get a message of their own, without the prefix of a failed
        // download.
        QTest::newRow("none") << ""
                              << "Windows o'rnatuvchisi hali serverga qo'yilmagan.";
        QTest::newRow("blank") << "  "
                               << "Windows o'rnatuvchisi hali serverga qo'yilmagan.";
        // $HOST is replaced by the fake server's host and port, so the address is one that could
        // really be fetched.
        QTest::newRow("http") << "http://$HOST/setup.exe"
                              << "Yuklab bo'lmadi: ";
        QTest::newRow("file") << "file:///tmp/setup.exe"
                              << "Yuklab bo'lmadi: ";
        QTest::newRow("not a url") << "https://"
                                   << "Yuklab bo'lmadi: ";
    }
    void refusedAddresses()
    {
        QFETCH(QString, exeUrl);
        QFETCH(QString, error);
        TestContext t;
        auto &launcher = recordLaunches(t);
        // A good answer waits at this path: if the http address were fetched after all, the
        // request would show up in the server's list.
        t.server.on("GET", QStringLiteral("/setup.exe"), FakeReply::text(200, "MZ"));
        UpdateInfo info{QStringLiteral("0.0.0.0.18"), std::nullopt, {}};
        // An empty column leaves the address as nullopt, whereas the blank row passes two real
        // spaces; both must end with the same message.
        if (!exeUrl.isEmpty())
            info.exeUrl = exeUrl.replace("$HOST", QUrl(t.server.baseUrl()).authority());
        // The empty braces are a progress callback that is not set, which the service has to
        // accept.
        const std::optional<QString> result = await(t->get<UpdateService>().downloadAndInstall(info, {}));
        QVERIFY(result.has_value());
        QVERIFY2(result->startsWith(error), qPrintable(*result));
        QVERIFY(t.server.requests.isEmpty());
        QVERIFY(launcher.launched.isEmpty());
    }

    // The installer arrives whole in a fresh private folder with progress,
    // is handed over, and the app is asked to end.
    void downloadsAndHandsOver()
    {
        // The server has to speak https here, as an http address is refused before anything is
        // sent. Its certificate is accepted through the test authority set next.
        TestContext t(true);
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        auto &launcher = recordLaunches(t);
        const QByteArray bytes = installerBytes();
        t.server.on("GET", QStringLiteral("/files/setup.exe"),
                    FakeReply::text(200, bytes, "application/octet-stream"));
        const UpdateInfo info{QStringLiteral("0.0.0.0.18"), t.server.baseUrl() + "/files/setup.exe", {}};

        QList<double> progress;
        const std::optional<QString> result =
            await(t->get<UpdateService>().downloadAndInstall(info, [&progress](double f) { progress << f; }));
        QCOMPARE(result, std::nullopt);
        QCOMPARE(launcher.bytes, bytes);
        // The file name is fixed and not taken from the address, which ends in setup.exe.
        QCOMPARE(QFileInfo(launcher.launched).fileName(), QStringLiteral("PelkarnKassa-Setup.exe"));
        const QString folder = QFileInfo(launcher.launched).path();
        QVERIFY(folder.startsWith(t.options().tempDir + "/"));
        // Keeps only the read and write bits of group and others; the result must be empty, so the
        // folder belongs to the owner alone.
        QCOMPARE(launcher.permissions &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(launcher.othersRead, QString());
#ifdef Q_OS_UNIX
        // The folder that holds the downloads is closed to other users as well, not just the one
        // made for this installer.
        QCOMPARE(modeOf(t.options().tempDir), 0700);
#endif
        QCOMPARE(launcher.quits, 1);
        QVERIFY(!progress.isEmpty());
        // The steps may be of any size, but the fraction must not fall, must start at 0 or above
        // and must end at exactly 1.0.
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QVERIFY(progress.first() >= 0);
        QCOMPARE(progress.last(), 1.0);
    }

    // A failed download or hand-over keeps the app running and leaves no file.
    void failures_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("refusal");
        // Whether the launcher was reached at all: only the refused row gets as far as a complete
        // file.
        QTest::addColumn<bool>("launched");
        QTest::newRow("not found") << "404 {}"
                                   << "" << false;
        QTest::newRow("connection dropped") << "drop"
                                            << "" << false;
        QTest::newRow("hand-over refused") << "200 MZ"
                                           << "imzo yo'q" << true;
    }
    void failures()
    {
        QFETCH(QString, reply);
        QFETCH(QString, refusal);
        QFETCH(bool, launched);
        TestContext t(true);
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        auto &launcher = recordLaunches(t);
        // An empty column keeps the refusal as nullopt, which stands for acceptance; an optional
        // holding an empty text would still have a value.
        if (!refusal.isEmpty())
            launcher.refusal = refusal;
        t.server.on("GET", QStringLiteral("/files/setup.exe"), replyOf(reply));
        const UpdateInfo info{QStringLiteral("0.0.0.0.18"), t.server.baseUrl() + "/files/setup.exe", {}};
        const std::optional<QString> result = await(t->get<UpdateService>().downloadAndInstall(info, {}));
        QVERIFY(result.has_value());
        QVERIFY2(result->startsWith("Yuklab bo'lmadi: "), qPrintable(*result));
        // The launcher's reason must follow the prefix word for word, since the user reads it.
        if (!refusal.isEmpty())
            QCOMPARE(*result, "Yuklab bo'lmadi: " + refusal);
        QCOMPARE(!launcher.launched.isEmpty(), launched);
        QCOMPARE(launcher.quits, 0);
        // Folders are listed too, so the private folder must be gone along with the file in it.
        QVERIFY(QDir(t.options().tempDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // A download that stops sending ends after the stall time-out; one the
    // user cancels ends at once. Neither leaves a partial file.
    void stalledOrCancelledDownloadEnds_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("stalled") << false;
        QTest::newRow("cancelled") << true;
    }
    void stalledOrCancelledDownloadEnds()
    {
        QFETCH(bool, cancel);
        TestContext t(true);
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        auto &launcher = recordLaunches(t);
        // Gives 64 KiB of a body declared as 1 MiB and then nothing more, so the download can end
        // only through the time-out or the cancel.
        t.server.on("GET", QStringLiteral("/files/setup.exe"),
                    FakeReply::stallMidway(QByteArray(64 * 1024, 'x'), 1024 * 1024));
        const UpdateInfo info{QStringLiteral("0.0.0.0.18"), t.server.baseUrl() + "/files/setup.exe", {}};
        auto &service = t->get<UpdateService>();
        // Ten minutes put the time-out out of reach, so in that row only the cancel can end the
        // download; 300 ms lets the stalled row finish soon.
        service.stallTimeout = cancel ? std::chrono::minutes(10) : std::chrono::milliseconds(300);
        // Handed over by address, so it has to outlive the download.
        DownloadCancel stop;
        // Kept as a task and not awaited yet, because the cancel must come while the download is
        // running.
        auto download = service.downloadAndInstall(info, {}, &stop);
        if (cancel) {
            // The user stops it once part of the file is on disk. Qt spaces its
            // progress reports, so the file itself is watched.
            const auto partial = [&] {
                // Looks into subfolders, as the installer gets a folder of its own. An empty file
                // does not count, since no data has reached the disk yet.
                QDirIterator files(t.options().tempDir, QDir::Files, QDirIterator::Subdirectories);
                while (files.hasNext())
                    if (files.nextFileInfo().size() > 0)
                        return true;
                return false;
            };
            // Waiting this way keeps the event loop turning, without which the download would not
            // move on.
            QVERIFY(QTest::qWaitFor(partial));
            stop.cancel();
        }
        const std::optional<QString> result = await(std::move(download));
        QVERIFY(result.has_value());
        // The two endings have different texts, so a cancel reported as a stall, or the reverse,
        // fails here.
        QCOMPARE(*result, UpdateService::kFailedPrefix + (cancel ? kDownloadCancelled : kDownloadStalled));
        QVERIFY(launcher.launched.isEmpty());
        QVERIFY(QDir(t.options().tempDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // The build's publisher pin: an untrusted file or another signer is
    // deleted and reported as a failed download.
    void publisherPin_data()
    {
        QTest::addColumn<QString>("pinned");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("signer");
        QTest::addColumn<bool>("starts");
        // An empty pin accepts any signer whose signature is trusted; a set pin narrows this to
        // one name. Trust is needed in either case, so the last row is refused although the names
        // match.
        QTest::newRow("any trusted publisher") << "" << true << "Someone LLC" << true;
        QTest::newRow("the pinned publisher") << "DORVEXA LLC" << true << "DORVEXA LLC" << true;
        QTest::newRow("another publisher") << "DORVEXA LLC" << true << "Someone LLC" << false;
        QTest::newRow("untrusted or revoked") << "" << false << "" << false;
        QTest::newRow("untrusted with the pinned name") << "DORVEXA LLC" << false << "DORVEXA LLC" << false;
    }
    void publisherPin()
    {
        QFETCH(QString, pinned);
        QFETCH(bool, trusted);
        QFETCH(QString, signer);
        QFETCH(bool, starts);
        TestContext t(true);
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        auto &launcher = t->provide<InstallerLauncher>(std::make_unique<SignedLauncher>(
            t.ctx(), pinned, SignedLauncher::Signature{true, trusted, signer}));
        // The context gives the launcher back under its interface type. The cast holds because the
        // object is the SignedLauncher made just above.
        auto &signed_ = static_cast<SignedLauncher &>(launcher);
        t.server.on("GET", QStringLiteral("/files/setup.exe"),
                    FakeReply::text(200, "MZ", "application/octet-stream"));
        const UpdateInfo info{QStringLiteral("0.0.0.0.18"), t.server.baseUrl() + "/files/setup.exe", {}};
        auto &service = t->get<UpdateService>();
        const auto result = await(service.downloadAndInstall(info, {}));
        if (starts) {
            QCOMPARE(result, std::nullopt);
            QCOMPARE(signed_.started.size(), 1);
            QVERIFY(QFile::exists(signed_.started.first()));
            // After a successful hand-over the service leaves the installer on disk, as the
            // started program runs from it, so the test has to remove the folder itself.
            QDir(QFileInfo(signed_.started.first()).path()).removeRecursively();
        } else {
            QCOMPARE(result, UpdateService::kFailedPrefix + SystemInstallerLauncher::kUntrusted);
            QVERIFY(signed_.started.isEmpty());
            QVERIFY(QDir(t.options().tempDir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        }
    }

    // Without a platform hand-over nothing is started and the app keeps running.
    void noHandOverHere()
    {
        // No launcher is registered in this test, so the context's own one answers. The server's
        // reply is a good one, which leaves the hand-over as the step that has to fail.
        TestContext t(true);
        ApiClient::setCaCertBytes(FakeBackOffice::testCaPem());
        t.server.on("GET", QStringLiteral("/files/setup.exe"), FakeReply::text(200, "MZ"));
        const UpdateInfo info{QStringLiteral("0.0.0.0.18"), t.server.baseUrl() + "/files/setup.exe", {}};
        const std::optional<QString> result = await(t->get<UpdateService>().downloadAndInstall(info, {}));
        QVERIFY(result.has_value());
        QVERIFY(result->startsWith("Yuklab bo'lmadi: "));
    }
};

QTEST_MAIN(UpdateServiceTest)
#include "test_update_service.moc"
