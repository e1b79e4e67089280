#include "platform/file_picker.h"
#include "platform/image_picker.h"
#include "test_context.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QtTest>

namespace {

// A picker that never comes back fails here rather than at await()'s limit.
constexpr std::chrono::milliseconds kDialogTimeout{kTryTimeoutMs};

// The open file dialog, once it shows.
QFileDialog *shownDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Does what the user does in the dialog: types the names into its name
// field and presses Enter, or presses Escape when `names` is empty.
bool answerNow(const QStringList &names)
{
    if (!QTest::qWaitFor([] { return shownDialog() != nullptr; }, kTryTimeoutMs))
        return false;
    QFileDialog *dialog = shownDialog();
    if (names.isEmpty()) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return true;
    }
    auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameField)
        return false;
    QString typed;
    if (names.size() == 1) {
        typed = names.first();
    } else {
        for (const QString &n : names)
            typed += u'"' + n + QStringLiteral("\" ");
    }
    nameField->setFocus();
    nameField->setText(typed);
    QTest::keyClick(nameField, Qt::Key_Return);
    return true;
}

// Answers the dialog from inside the event loop that await() runs, as a
// user's keys arrive; `answered` tells whether the dialog came.
void answerDialog(const QStringList &names, bool &answered)
{
    QTimer::singleShot(0, qApp, [names, &answered] { answered = answerNow(names); });
}

QString makePicture(const QString &folder, const QString &name, int width)
{
    QImage image(width, width / 2, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = folder + u'/' + name;
    return image.save(path) ? path : QString();
}

} // namespace

// The pickers on the system's own file dialog (the widget dialog offscreen),
// as the user answers it.
class FileDialogsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        t.emplace();
        folder = t->dir.path() + QStringLiteral("/chosen");
        QDir().mkpath(folder);
        QVERIFY(!makePicture(folder, QStringLiteral("wide.png"), 1600).isEmpty());
        QVERIFY(!makePicture(folder, QStringLiteral("narrow.png"), 300).isEmpty());
        QFile sheet(folder + QStringLiteral("/prices.csv"));
        QVERIFY(sheet.open(QIODevice::WriteOnly));
        sheet.write("name,price\n");
    }
    void cleanup()
    {
        // No dialog is left behind for the next case.
        QVERIFY(QTest::qWaitFor([] { return !shownDialog(); }, kTryTimeoutMs));
        t.reset();
    }

    // What the user chooses (none: cancels) and the widths of the pictures
    // that come back.
    void imagePickerHandsBackTheChosenPictures_data()
    {
        QTest::addColumn<bool>("many");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("one") << false << QStringList{"wide.png"} << QList<int>{800};
        QTest::newRow("one, cancelled") << false << QStringList{} << QList<int>{};
        QTest::newRow("several, in order")
            << true << QStringList{"narrow.png", "wide.png"} << QList<int>{300, 800};
        QTest::newRow("several, cancelled") << true << QStringList{} << QList<int>{};
    }
    void imagePickerHandsBackTheChosenPictures()
    {
        QFETCH(bool, many);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, widths);
        ImagePicker picker(t->ctx());
        QStringList paths;
        for (const QString &n : names)
            paths << folder + u'/' + n;

        QList<ImagePicker::Picked> got;
        bool answered = false;
        answerDialog(paths, answered);
        if (many) {
            got = await(picker.pickMany(80, 800), kDialogTimeout);
        } else {
            const auto one = await(picker.pick(ImagePicker::Gallery, 80, 800), kDialogTimeout);
            QCOMPARE(one.has_value(), !names.isEmpty());
            if (one)
                got << *one;
        }
        QVERIFY(answered);
        QCOMPARE(got.size(), widths.size());
        for (qsizetype i = 0; i < got.size(); ++i)
            QCOMPARE(QImageReader(got[i].path).size().width(), widths[i]);
    }

    void filePickerHandsBackTheChosenFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("chosen") << "prices.csv";
        QTest::newRow("cancelled") << "";
    }
    void filePickerHandsBackTheChosenFile()
    {
        QFETCH(QString, name);
        FilePicker picker(t->ctx());
        bool answered = false;
        answerDialog(name.isEmpty() ? QStringList{} : QStringList{folder + u'/' + name}, answered);
        const std::optional<QString> got = await(
            picker.pickFile(QStringLiteral("Excel/CSV"), {QStringLiteral("xlsx"), QStringLiteral("csv")}),
            kDialogTimeout);
        QVERIFY(answered);
        QCOMPARE(got.value_or(QString()), name.isEmpty() ? QString() : folder + u'/' + name);
    }

private:
    std::optional<TestContext> t;
    QString folder;
};

QTEST_MAIN(FileDialogsTest)
#include "test_file_dialogs.moc"
