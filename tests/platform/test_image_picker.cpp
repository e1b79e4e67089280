#include "core/navigator.h"
#include "file_mode.h"
#include "rtc/rtc_engine.h"
#include "scripted_image_picker.h"
#include "test_context.h"
#include "using_media_backend.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTimer>
#include <QtTest>

namespace {

QString makeImage(const QString &folder, const QString &name, int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(30, 120, 200, 200));
    const QString path = folder + QLatin1Char('/') + name;
    // The format given here decides the encoding, whatever suffix the name has. A failed write
    // returns an empty path.
    QImageWriter writer(path, format);
    writer.setQuality(90);
    return writer.write(image) ? path : QString();
}

QSize jpegSize(const QString &path)
{
    QImageReader reader(path);
    // Any other format gives an invalid size, so comparing with an expected size also proves that
    // the file really was written as JPEG.
    return reader.format() == "jpeg" ? reader.size() : QSize();
}

// A media stack that only tells whether there is a camera, and counts how
// often it was asked.
struct CameraOnly final : MediaBackend
{
    explicit CameraOnly(bool present)
        : present(present)
    {
    }
    std::unique_ptr<SoundEffect> makeSoundEffect() override { return nullptr; }
    std::unique_ptr<AudioRecorder> makeRecorder() override { return nullptr; }
    bool hasCamera() override
    {
        // The count lets a case prove that the media stack was left alone, which the returned
        // value could not show.
        ++asked;
        return present;
    }
    bool hasMicrophone() override { return false; }
    std::unique_ptr<RtcEngine> makeRtcEngine(AppContext &) override { return nullptr; }

    bool present;
    int asked = 0;
};

// The real picker with the system's device list given.
class ListedCameras final : public ImagePicker
{
public:
    ListedCameras(AppContext &ctx, bool listed)
        : ImagePicker(ctx)
        , m_listed(listed)
    {
    }

protected:
    // Replaces only the lookup of the system's devices; the rest of the picker runs as it is, so
    // the result does not depend on the machine's cameras.
    bool camerasListed() const override { return m_listed; }

private:
    bool m_listed;
};

} // namespace

class ImagePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A big photo is re-encoded while the UI thread keeps its 16 ms frames.
    void bigPictureIsEncodedOffTheUiThread()
    {
        QTemporaryDir dir;
        const QString big = makeImage(dir.path(), QStringLiteral("big.jpg"), 6000, 4000, "jpeg");
        QVERIFY(!big.isEmpty());
        int frames = 0;
        QTimer frame;
        frame.setInterval(16);
        // The timer belongs to this thread and ticks only while await() keeps the event loop
        // turning. Encoding on this thread would hold the ticks back.
        connect(&frame, &QTimer::timeout, this, [&] { ++frames; });
        frame.start();
        const ImagePicker::Picked picked =
            await(ImagePicker::reencode(big, dir.path() + QStringLiteral("/out"), 80, 800));
        frame.stop();
        QVERIFY(!picked.unreadable());
        // 6000 x 4000 scaled to a width of 800 gives a height of 4000 * 800 / 6000 = 533.3, so
        // 533.
        QCOMPARE(jpegSize(picked.path), QSize(800, 533));
        // Two ticks are enough to show that the loop ran during the work; a higher bound would
        // make the case depend on the machine's speed.
        QVERIFY2(frames >= 2, qPrintable(QString::number(frames)));
    }

    // The source sheets ask at once, without the media stack: the system's
    // camera devices answer. The capture page opens busy and asks the media
    // stack, and what it found answers from then on.
    void cameraIsLookedForOnTheCapturePage_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("shot");
        QTest::newRow("photo taken") << true << true << true;
        QTest::newRow("page left") << true << true << false;
        // The two sources disagree here: hasCamera() is true before the page opens and false
        // afterwards, once the stack has been asked.
        QTest::newRow("listed, but the stack finds none") << true << false << false;
        // The stack would find a camera, but it is never asked: without a listed device no page
        // opens and pick() comes back empty.
        QTest::newRow("none listed") << false << true << false;
    }
    void cameraIsLookedForOnTheCapturePage()
    {
        QFETCH(bool, listed);
        QFETCH(bool, present);
        QFETCH(bool, shot);
        TestContext t;
        CameraOnly media(present);
        UsingMediaBackend inUse(&media);
        ListedCameras picker(t.ctx(), listed);
        // Must come before pick(), since the capture page changes what hasCamera() goes by.
        QCOMPARE(picker.hasCamera(), listed);
        QCOMPARE(media.asked, 0);

        const QString photo = makeImage(t.dir.path(), QStringLiteral("shot.png"), 1600, 800, "png");
        auto task = picker.pick(ImagePicker::Camera, 80, 800);
        Navigator &nav = t->get<Navigator>();
        const QUrl page(QStringLiteral("qrc:/qt/qml/Dorvexa/Ui/CameraCapture.qml"));
        if (listed) {
            // Waits for the page while the task is still pending. Awaiting the task first would
            // block, because it finishes only after the page has been answered.
            QTRY_COMPARE(nav.routes().last().url, page);
            const QVariantMap props = nav.routes().last().properties;
            QCOMPARE(props.value("checking").toBool(), true);
            QCOMPARE(props.value("live").toBool(), false);
            // An invalid QVariant stands for leaving the page without a photo, and the task then
            // gives no picture.
            QVERIFY(answer(t, page, shot ? QVariant(photo) : QVariant()));
        }
        const std::optional<ImagePicker::Picked> picked = await(std::move(task));
        QCOMPARE(picked.has_value(), shot);
        if (picked)
            QCOMPARE(jpegSize(picked->path), QSize(800, 400));
        // The capture page is gone again, whether it was answered, left or never opened.
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(media.asked, listed ? 1 : 0);
        QCOMPARE(picker.hasCamera(), listed && present);
    }

    // source: gallery, many or camera; what the scripted dialogs answer; the
    // size of each result (empty size: unreadable).
    void pickedPicturesAreReencoded_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("camera");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QList<QSize>>("sizes");
        const QStringList wide{QStringLiteral("wide.png")};
        QTest::newRow("one file, scaled")
            << "gallery" << false << wide << "" << true << QList<QSize>{QSize(800, 400)};
        // A single pick takes the first file even when the dialog returns more. At 300 wide it is
        // under the limit and keeps its size: pictures are never enlarged.
        QTest::newRow("first of several") << "gallery" << false << QStringList{"narrow.png", "wide.png"} << ""
                                          << true << QList<QSize>{QSize(300, 200)};
        QTest::newRow("gallery cancelled")
            << "gallery" << false << QStringList{} << "" << false << QList<QSize>{};
        // An unreadable file still counts as an answer: the result is there but marked unreadable,
        // which differs from cancelling, where there is none.
        QTest::newRow("unreadable file")
            << "gallery" << false << QStringList{"broken.png"} << "" << true << QList<QSize>{QSize()};
        // The broken file keeps its place in the middle, so results can be matched with the chosen
        // files by position.
        QTest::newRow("several") << "many" << false << QStringList{"wide.png", "broken.png", "narrow.png"}
                                 << "" << true << QList<QSize>{QSize(800, 400), QSize(), QSize(300, 200)};
        QTest::newRow("several cancelled")
            << "many" << false << QStringList{} << "" << false << QList<QSize>{};
        QTest::newRow("camera photo")
            << "camera" << true << QStringList{} << "wide.png" << true << QList<QSize>{QSize(800, 400)};
        QTest::newRow("camera page closed")
            << "camera" << true << QStringList{} << "" << false << QList<QSize>{};
        // A photo is scripted all the same, so an empty result can only come from the missing
        // camera.
        QTest::newRow("no camera") << "camera" << false << QStringList{} << "wide.png" << false
                                   << QList<QSize>{};
    }
    void pickedPicturesAreReencoded()
    {
        QFETCH(QString, source);
        QFETCH(bool, camera);
        QFETCH(QStringList, files);
        QFETCH(QString, photo);
        QFETCH(bool, answered);
        QFETCH(QList<QSize>, sizes);
        TestContext t;
        const QString folder = t.dir.path() + QStringLiteral("/in");
        QDir().mkpath(folder);
        makeImage(folder, QStringLiteral("wide.png"), 1600, 800, "png");
        makeImage(folder, QStringLiteral("narrow.png"), 300, 200, "png");
        QFile broken(folder + QStringLiteral("/broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        // Closing writes the buffered bytes out, so the picker meets a file with wrong content and
        // not an empty one.
        broken.close();

        auto scripted = std::make_unique<ScriptedImagePicker>(t.ctx());
        // Taken before the pointer is moved into the context. The move hands over ownership but
        // leaves the object where it is, so the reference stays good as long as the context keeps
        // the picker.
        ScriptedImagePicker &picker = *scripted;
        t->provide<ImagePicker>(std::move(scripted));
        picker.camera = camera;
        for (const QString &f : files)
            picker.files << folder + QLatin1Char('/') + f;
        // Left unset when the row names no photo, which is how the script says that the page was
        // closed.
        if (!photo.isEmpty())
            picker.photo = folder + QLatin1Char('/') + photo;

        QList<ImagePicker::Picked> got;
        bool gotAnswer = false;
        if (source == QLatin1String("many")) {
            got = await(picker.pickMany(80, 800));
            // pickMany() returns a plain list, so cancelling can be told only by its being empty.
            gotAnswer = !got.isEmpty();
        } else {
            const auto from = source == QLatin1String("camera") ? ImagePicker::Camera : ImagePicker::Gallery;
            const auto one = await(picker.pick(from, 80, 800));
            gotAnswer = one.has_value();
            if (one)
                got << *one;
        }
        QCOMPARE(gotAnswer, answered);
        QCOMPARE(got.size(), sizes.size());
        for (qsizetype i = 0; i < got.size(); ++i) {
            // A default QSize is invalid and marks the rows' unreadable files; for those there is
            // no output file to measure.
            QCOMPARE(got[i].unreadable(), !sizes[i].isValid());
            if (sizes[i].isValid()) {
                QCOMPARE(jpegSize(got[i].path), sizes[i]);
                QVERIFY(got[i].path.startsWith(t->options().tempDir));
                QCOMPARE(readableByOthers(got[i].path), QString());
            }
        }
        // The camera's own file was a step on the way; chosen files stay.
        if (source == QLatin1String("camera") && answered)
            QVERIFY(!QFile::exists(*picker.photo));
        // Camera rows are exempt because wide.png itself plays the photo there and is removed once
        // it has been re-encoded.
        QVERIFY(QFile::exists(folder + QStringLiteral("/wide.png")) || source == QLatin1String("camera"));
    }
};

QTEST_MAIN(ImagePickerTest)
#include "test_image_picker.moc"
