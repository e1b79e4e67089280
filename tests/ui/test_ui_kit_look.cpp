/*
 * Renders kit components in a real window, takes a picture and checks the pixels or the fonts
 * behind them. Two tests lay out text directly and read which font face drew each run; the others
 * build a QML window in the light and dark looks, wait for a frame, grab it and count pixels
 * inside an item's scene rectangle. The software renderer is chosen in initTestCase, before the
 * first window exists, because the graphics API cannot be changed once a window has set up its
 * scene graph. The picture-only tests assert nothing about looks and fail on QML warnings.
 */
#include "qml_harness.h"
#include "ui/colour_emoji.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextLayout>
#include <QtTest>

namespace {

// The colour most of the pixels of `area` have: a button's fill around its
// label, whatever the label's anti-aliasing.
QColor mainColour(const QImage &image, const QRect &area)
{
    // Counts are kept per exact pixel value. A flat fill gathers in one entry, while the blended
    // edge pixels of a label spread over many small ones, so the fill wins even with text drawn
    // across it.
    QHash<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=
    // here. The area must lie within the image, as pixel() has no valid answer outside it.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    // Starting at -1 lets the first entry win whatever its count. The comparison is strict, so on
    // a tie the entry met first stays, in the hash's own unspecified order. An empty area leaves
    // best at 0, which is returned as black.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    // fromRgb ignores the alpha bits, so the result is opaque and can be compared by its channels
    // alone.
    return QColor::fromRgb(best);
}

// Each channel may differ by up to 8 out of 255, so a red of 100 matches 108 but not 109. All
// three channels must agree, and alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

// How the kit draws, on the software renderer this test runs under (what a
// computer without a usable GPU gets).
class UiKitLookTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // As on a computer without a usable GPU, whatever this one has.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Emoji in texts come from the colour emoji font, the letters around
    // them from the text's own face.
    void emojiDrawInColour()
    {
        // An empty family name means that this platform has no font to prefer, so the test is
        // skipped rather than failed.
        const QString emoji = QString::fromLatin1(colourEmojiFamily());
        if (emoji.isEmpty())
            QSKIP("the system's own font fallback draws emoji here");
        // Checked before any layout, so that a machine lacking the font fails with the package to
        // install instead of a puzzling list of faces.
        QVERIFY2(QFontDatabase::families().contains(emoji), "fonts-noto-color-emoji is not installed");
        preferColourEmoji();

        // The application font is read after preferColourEmoji(), so the layout sees whatever that
        // call set up. A QTextLayout gives no glyph runs until a line has been created between
        // beginLayout() and endLayout().
        QTextLayout layout(QStringLiteral("🟢 Online"), QGuiApplication::font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // A glyph run holds glyphs of one font, so text that needs two fonts gives at least two
        // runs. Repeated families are kept in this list.
        QStringList faces;
        for (const QGlyphRun &run : layout.glyphRuns())
            faces << run.rawFont().familyName();
        QVERIFY2(faces.contains(emoji), qPrintable(faces.join(", ")));
        // The emoji face is known to be present here. A single run would then mean that the emoji
        // font had drawn the word "Online" as well.
        QVERIFY2(faces.size() > 1, qPrintable(faces.join(", ")));

        QmlHarness qml;
        screenshotsInBothThemes(qml, {}, QStringLiteral(R"(
            Column {
                anchors.centerIn: parent
                spacing: Theme.unit
                TextLabel { text: "🟢 Online   🟢 ishda   💬 3 ta yangi xabar" }
                TextLabel { text: "✅ Saqlandi   🙏 👍"; font.pixelSize: Theme.titleSize }
            })"),
                                QStringLiteral("kit-emoji"), {}, 200);
    }

    // 😀😂😍 come from the colour font as 💬✅ do, though the text's own face
    // has black-and-white glyphs for them; digits, letters and the signs
    // the colour font also has ("#", "*", "©", the space) stay with the
    // text's face, and so does its height.
    void everyEmojiInColour()
    {
        // The same two conditions as in emojiDrawInColour, repeated because each test function can
        // be run alone.
        const QString emoji = QString::fromLatin1(colourEmojiFamily());
        if (emoji.isEmpty())
            QSKIP("the system's own font fallback draws emoji here");
        QVERIFY2(QFontDatabase::families().contains(emoji), "fonts-noto-color-emoji is not installed");
        const QFont font = QGuiApplication::font();
        const QString face = QFontInfo(font).family();
        const int height = QFontMetrics(font).height();
        preferColourEmoji();
        QCOMPARE(QFontMetrics(QGuiApplication::font()).height(), height);

        // Gives the families that draw a text, each once and in order of first use. Without
        // duplicates, a text drawn by one face compares equal to a list of one, however many runs
        // it was split into.
        const auto facesOf = [](const QString &text, const QFont &f) {
            QTextLayout layout(text, f);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QStringList faces;
            for (const QGlyphRun &run : layout.glyphRuns())
                if (!faces.contains(run.rawFont().familyName()))
                    faces << run.rawFont().familyName();
            return faces;
        };
        // Fonts are matched by weight as well as family, so bold text may fall back differently
        // and gets the same checks.
        QFont bold = font;
        bold.setBold(true);
        for (const QFont &f : {font, bold}) {
            // Comparing with the whole list, not just looking for the emoji family in it, proves
            // that no other face drew even one of the five.
            QCOMPARE(facesOf(QStringLiteral("😀😂😍💬✅"), f), QStringList{emoji});
            QCOMPARE(facesOf(QStringLiteral("Ali 0123456789 #*© Жж"), f), QStringList{face});
        }

        // Drawn in two text colours: a colour glyph keeps its own colours,
        // a black-and-white one takes the text's.
        QmlHarness qml;
        screenshotsInBothThemes(qml, {}, QStringLiteral(R"(
            Column {
                anchors.centerIn: parent
                spacing: Theme.unit
                Repeater {
                    model: ["red", "blue"]
                    Row {
                        required property string modelData
                        required property int index
                        objectName: "line" + index
                        spacing: Theme.unit
                        Repeater {
                            model: ["😀", "😂", "😍", "💬", "✅", "Ali 0123 \u0023*"]
                            TextLabel { objectName: "glyph" + index; text: modelData; color: parent.modelData; font.pixelSize: 32 }
                        }
                    }
                }
            })"),
                                QStringLiteral("kit-emoji-faces"), [](QQuickWindow *w) {
                                    QVERIFY(nextFrame(w));
                                    // The areas below are in scene units and are used directly as
                                    // pixel positions in this picture, which matches when the
                                    // device pixel ratio is 1.
                                    const QImage shown = w->grabWindow();
                                    // The glyph names occur in both rows, so the row is found
                                    // first and the glyph is looked up within it.
                                    const auto area = [w](int line, int glyph) {
                                        QQuickItem *item = findItem(findItem(w, QStringLiteral("line%1").arg(line)),
                                                                    QStringLiteral("glyph%1").arg(glyph));
                                        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                            .toAlignedRect();
                                    };
                                    // Pixels of the glyph that differ between the two colours.
                                    const auto changed = [&](int glyph) {
                                        // Both rows show the same text at the same size, so one
                                        // size serves both areas: each offset (x, y) is applied to
                                        // the two top left corners and meets the same spot of the
                                        // glyph.
                                        const QRect red = area(0, glyph);
                                        const QRect blue = area(1, glyph);
                                        int count = 0;
                                        for (int y = 0; y < red.height(); ++y)
                                            for (int x = 0; x < red.width(); ++x) {
                                                const QColor a = shown.pixelColor(red.topLeft() + QPoint(x, y));
                                                const QColor b = shown.pixelColor(blue.topLeft() + QPoint(x, y));
                                                // The comparison gives 0 or 1, which is added to the
                                                // count. Pure red against pure blue differs by 255 +
                                                // 255 = 510, well over 60. Green is left out because
                                                // both text colours have none.
                                                count += qAbs(a.red() - b.red()) + qAbs(a.blue() - b.blue()) > 60;
                                            }
                                        return count;
                                    };
                                    // Indexes 0 to 4 are the emoji. Not one pixel may follow the
                                    // text's colour; index 5 is the plain text, which proves that
                                    // the comparison does notice a change.
                                    for (int glyph = 0; glyph < 5; ++glyph)
                                        QVERIFY2(changed(glyph) == 0, qPrintable(QString::number(glyph)));
                                    QVERIFY(changed(5) > 50); // the letters and digits follow the text's colour
                                    // An area left blank would also show no difference between the
                                    // rows, so these glyphs must have coloured pixels of their own
                                    // as well.
                                    for (int glyph : {0, 1, 2, 4})
                                        QVERIFY2(colouredPixels(shown, area(0, glyph)) > 50, qPrintable(QString::number(glyph)));
                                },
                                140);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // The bottom bar's unselected icons are outlines, under the software
    // renderer too: far fewer of their pixels are inked than of the same
    // icon drawn filled in the same colours.
    void navigationIconsOutlined()
    {
        QmlHarness qml;
        for (const char *look : {"Light", "Dark"}) {
            // Both icons are named "description". The first stands alone as the filled reference;
            // the second belongs to destination 0, which is unselected because currentIndex is 1.
            // Using one shape for both makes their pixel counts comparable.
            const QString source = themedWindow({}, QString::fromLatin1(look), QStringLiteral(R"(
                Rectangle {
                    width: parent.width
                    height: 40
                    color: Theme.surfaceVariant
                    Icon { objectName: "filledIcon"; anchors.centerIn: parent; name: "description"; color: Theme.textOnSurface }
                }
                NavigationBar {
                    width: parent.width
                    anchors.bottom: parent.bottom
                    currentIndex: 1
                    destinations: [{label: "Hujjatlar", icon: "description"}, {label: "Tovarlar", icon: "shopping_cart"}]
                })"), 600, 160);
            QString error;
            auto window = qml.show(source.toUtf8(), &error);
            QVERIFY2(window, qPrintable(error));
            // Confirms that the choice made in initTestCase took effect, since the outline has to
            // hold on this renderer in particular.
            QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
            QVERIFY(nextFrame(window.get()));
            const QImage shown = window->grabWindow();
            // Pixels unlike the bar around the glyph's box.
            const auto inked = [&](QQuickItem *icon) {
                const QRect box =
                    icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
                // The background is sampled two pixels left of the box's top left corner. That
                // spot has to show the plain bar: if something else were drawn there, every pixel
                // would be measured against the wrong colour.
                const QColor around = shown.pixelColor(box.topLeft() - QPoint(2, 0));
                int count = 0;
                for (int y = box.top(); y <= box.bottom(); ++y)
                    for (int x = box.left(); x <= box.right(); ++x) {
                        const QColor c = shown.pixelColor(x, y);
                        // Lightness runs from 0 to 255. A difference above 60 counts as ink, so
                        // faint edge pixels are left out, and the absolute value makes this work
                        // for dark ink on light and light on dark.
                        count += qAbs(c.lightness() - around.lightness()) > 60 ? 1 : 0;
                    }
                return count;
            };
            const int filled = inked(findItem(window.get(), QStringLiteral("filledIcon")));
            const int outlined =
                inked(findItem(findItem(window.get(), QStringLiteral("navDestination0")), QStringLiteral("navIcon")));
            // Integer form of "less than 70 percent". With 200 filled pixels, 139 outlined ones
            // pass (1390 < 1400) and 140 do not. An outline count of zero fails too, as the icon
            // would not have been drawn.
            QVERIFY2(outlined > 0 && outlined * 10 < filled * 7,
                     qPrintable(QStringLiteral("%1: %2 inked of %3").arg(QString::fromLatin1(look)).arg(outlined).arg(filled)));
            saveScreenshot(window.get(), QStringLiteral("kit-navigation-") + QString::fromLatin1(look).toLower());
            QVERIFY2(qml.warnings.isEmpty(), qml.why());
        }
    }

    // A raised button shows its fill, in light and dark, where the style's
    // shadow layer draws nothing.
    void filledButtonsShowTheirFill_data()
    {
        // Each button text must hold exactly one opening brace, because the test inserts the
        // object name after every brace it finds.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fill"); // a Theme role
        QTest::newRow("filled") << "FilledButton { text: \"Kirim\" }"
                                << "primary";
        QTest::newRow("danger") << "FilledButton { text: \"Chiqim\"; danger: true }"
                                << "error";
        QTest::newRow("with icon") << "FilledButton { text: \"Maosh berish\"; iconName: \"payments\" }"
                                   << "primary";
        // Sets its own fill, so the expected role differs from the button's usual one.
        QTest::newRow("another role")
            << "FilledButton { text: \"Kirim\"; fill: Theme.success; textOnFill: Theme.textOnSuccess }"
            << "success";
        QTest::newRow("icon button, highlighted")
            << "IconLabelButton { text: \"Saqlash\"; highlighted: true }"
            << "primary";
    }
    void filledButtonsShowTheirFill()
    {
        QFETCH(QString, button);
        QFETCH(QString, fill);
        QmlHarness qml;
        for (const char *look : {"Light", "Dark"}) {
            // For the first row this gives "property color fill: Theme.primary" and then
            // FilledButton { objectName: "probe"; text: "Kirim" }. The replacement works on a
            // copy, since changing button itself would insert the name a second time in the Dark
            // pass.
            const QString body =
                QStringLiteral("property color fill: Theme.%1\n%2")
                    .arg(fill, QString(button).replace(u'{', QStringLiteral("{ objectName: \"probe\";")));
            const QString source = themedWindow({}, QString::fromLatin1(look), body, 400, 200);
            QString error;
            auto window = qml.show(source.toUtf8(), &error);
            QVERIFY2(window, qPrintable(error));
            QVERIFY(nextFrame(window.get()));
            QQuickItem *shown = findItem(window.get(), QStringLiteral("probe"));
            QVERIFY(shown);
            // The fill is painted by the control's background item, whose bounds can differ from
            // those of the control. The result is null if the property holds no item.
            QQuickItem *background = shown->property("background").value<QQuickItem *>();
            QVERIFY(background);
            const QRectF area =
                background->mapRectToScene(QRectF(0, 0, background->width(), background->height()));
            const QImage image = window->grabWindow();
            // The expected colour is read from the live window, so it is the role's value in the
            // look being shown and no colour is written down here.
            const QColor expected = window->property("fill").value<QColor>();
            // Two pixels are trimmed from each side to keep the edge, where fill and surroundings
            // blend, out of the count.
            const QColor got = mainColour(image, area.toAlignedRect().adjusted(2, 2, -2, -2));
            QVERIFY2(near(got, expected),
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(QString::fromLatin1(look), got.name(), expected.name())));
            QVERIFY2(qml.warnings.isEmpty(), qml.why());
        }
    }

    // Every variant side by side, for people to look at.
    void buttonsInBothLooks()
    {
        QmlHarness qml;
        // The first row has the filled variants, including disabled and busy; the second has
        // plain, outlined and flat ones.
        screenshotsInBothThemes(qml, {}, QStringLiteral(R"(
            Column {
                anchors.centerIn: parent
                spacing: Theme.unit
                Row {
                    spacing: Theme.unit
                    FilledButton { text: "Maosh berish"; iconName: "payments" }
                    FilledButton { text: "Kirim"; iconName: "add"; fill: Theme.success; textOnFill: Theme.textOnSuccess }
                    FilledButton { text: "Chiqim"; iconName: "remove"; danger: true }
                    FilledButton { text: "O'chirilgan"; enabled: false }
                    FilledButton { text: "Band"; busy: true }
                }
                Row {
                    spacing: Theme.unit
                    IconLabelButton { text: "Oddiy" }
                    IconLabelButton { text: "Chegarali"; outlined: true; iconName: "print" }
                    FilledButton { text: "Tekis"; flat: true }
                    FilledButton { text: "O'chirish"; flat: true; danger: true }
                }
            })"),
                                QStringLiteral("kit-buttons"), {}, 200);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }

    // Cards, choices and rows with dividers, for people to look at.
    void cardsChoicesAndRowsInBothLooks()
    {
        QmlHarness qml;
        // The second ChoiceField has currentIndex -1, so nothing is chosen and its hint has a
        // reason to show. The second Card drops its padding so that its rows can span the full
        // width.
        screenshotsInBothThemes(qml, {}, QStringLiteral(R"(
            Row {
                anchors.centerIn: parent
                spacing: 2 * Theme.unit
                Card {
                    width: 320
                    Column {
                        width: parent.width
                        spacing: Theme.unit
                        ChoiceField { width: parent.width; label: "Ombor"; model: ["Asosiy ombor", "Savdo zali"] }
                        ChoiceField { width: parent.width; hint: "Saralash"; currentIndex: -1; model: ["Sana"] }
                        Divider { width: parent.width }
                        TextLabel { text: "Jami: 1 200 000" }
                    }
                }
                Card {
                    width: 320
                    padding: 0
                    Column {
                        width: parent.width
                        ListRow { width: parent.width; title: "Naqd"; subtitle: "UZS"; iconName: "payments"; divider: true }
                        ListRow { width: parent.width; title: "Karta"; iconName: "credit_card"; chevron: true }
                    }
                }
            })"),
                                QStringLiteral("kit-cards"), {}, 260);
        QVERIFY2(qml.warnings.isEmpty(), qml.why());
    }
};

QTEST_MAIN(UiKitLookTest)
#include "test_ui_kit_look.moc"
