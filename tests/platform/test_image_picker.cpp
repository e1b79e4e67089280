#include "scripted_image_picker.h"
#include "test_context.h"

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
    QImageWriter writer(path, format);
    writer.setQuality(90);
    return writer.write(image) ? path : QString();
}

QSize jpegSize(const QString &path)
{
    QImageReader reader(path);
    return reader.format() == "jpeg" ? reader.size() : QSize();
}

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
        connect(&frame, &QTimer::timeout, this, [&] { ++frames; });
        frame.start();
        const ImagePicker::Picked picked =
            await(ImagePicker::reencode(big, dir.path() + QStringLiteral("/out"), 80, 800));
        frame.stop();
        QVERIFY(!picked.unreadable());
        QCOMPARE(jpegSize(picked.path), QSize(800, 533));
        QVERIFY2(frames >= 2, qPrintable(QString::number(frames)));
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
        QTest::newRow("first of several") << "gallery" << false << QStringList{"narrow.png", "wide.png"} << ""
                                          << true << QList<QSize>{QSize(300, 200)};
        QTest::newRow("gallery cancelled")
            << "gallery" << false << QStringList{} << "" << false << QList<QSize>{};
        QTest::newRow("unreadable file")
            << "gallery" << false << QStringList{"broken.png"} << "" << true << QList<QSize>{QSize()};
        QTest::newRow("several") << "many" << false << QStringList{"wide.png", "broken.png", "narrow.png"}
                                 << "" << true << QList<QSize>{QSize(800, 400), QSize(), QSize(300, 200)};
        QTest::newRow("several cancelled")
            << "many" << false << QStringList{} << "" << false << QList<QSize>{};
        QTest::newRow("camera photo")
            << "camera" << true << QStringList{} << "wide.png" << true << QList<QSize>{QSize(800, 400)};
        QTest::newRow("camera page closed")
            << "camera" << true << QStringList{} << "" << false << QList<QSize>{};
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
        broken.close();

        auto scripted = std::make_unique<ScriptedImagePicker>(t.ctx());
        ScriptedImagePicker &picker = *scripted;
        t->provide<ImagePicker>(std::move(scripted));
        picker.camera = camera;
        for (const QString &f : files)
            picker.files << folder + QLatin1Char('/') + f;
        if (!photo.isEmpty())
            picker.photo = folder + QLatin1Char('/') + photo;

        QList<ImagePicker::Picked> got;
        bool gotAnswer = false;
        if (source == QLatin1String("many")) {
            got = await(picker.pickMany(80, 800));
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
            QCOMPARE(got[i].unreadable(), !sizes[i].isValid());
            if (sizes[i].isValid()) {
                QCOMPARE(jpegSize(got[i].path), sizes[i]);
                QVERIFY(got[i].path.startsWith(t->options().tempDir));
            }
        }
        // The camera's own file was a step on the way; chosen files stay.
        if (source == QLatin1String("camera") && answered)
            QVERIFY(!QFile::exists(*picker.photo));
        QVERIFY(QFile::exists(folder + QStringLiteral("/wide.png")) || source == QLatin1String("camera"));
    }
};

QTEST_MAIN(ImagePickerTest)
#include "test_image_picker.moc"
