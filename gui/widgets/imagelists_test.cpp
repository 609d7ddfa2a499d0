/*
 * Checks the menu, tree, button and program icons by their pixels, without stored reference
 * images. Picture turns an icon into an image of a given size, and Measure reduces that image to
 * painted area, mean alpha and saturation, which the tests compare with loose limits. Distinctness
 * is checked by comparing whole images, and the greyed twins also by outline. The last test goes
 * to the compiled-in SVG files themselves, whose number has to follow each picture added or
 * removed.
 */
#include "gui/widgets/imagelists.h"

#include <QColor>
#include <QDirIterator>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace memoral {
namespace {

// Pixmaps are taken at ratio 1 so the result does not depend on the test screen.
QImage Picture(const QIcon& icon, int size)
{
    // One common format lets images be compared directly and gives plain, not premultiplied,
    // colours. An icon may return less than the size asked for, which is why callers check the
    // size of the result.
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Coverage
{
    int painted = 0; // pixels with any alpha
    double alpha = 0; // mean alpha of painted pixels, 0..1
    double saturation = 0; // alpha-weighted mean HSV saturation, 0..1
};

// Saturation is weighted by alpha so that faint edge pixels, whose colour is imprecise, count
// little. Two pixels with alpha 1 and 0.5 and saturation 1 and 0 give a mean alpha of 0.75 and a
// saturation of 1 / 1.5, about 0.67.
Coverage Measure(const QImage& image)
{
    Coverage c;
    double weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor color = QColor::fromRgba(image.pixel(x, y));
            if (color.alpha() == 0)
                continue;
            ++c.painted;
            c.alpha += color.alphaF();
            c.saturation += color.hsvSaturationF() * color.alphaF();
            weight += color.alphaF();
        }
    }
    // A fully transparent image keeps its zeros instead of dividing by zero; one painted pixel is
    // enough to make weight positive.
    if (c.painted > 0) {
        c.alpha /= c.painted;
        c.saturation /= weight;
    }
    return c;
}

// Pixels painted in one image and empty in the other.
int SilhouetteDifference(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since b is read at a's coordinates; the caller asserts
    // that first.
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += (qAlpha(a.pixel(x, y)) > 0) != (qAlpha(b.pixel(x, y)) > 0);
    return differ;
}

TEST(ImageList1Test, HoldsThirtyOneDistinctPicturesAtBothSizes)
{
    const ImageList& list = ImageList1();
    EXPECT_EQ(list.Size(), QSize(24, 24));
    // 25 pictures from files and the 6 greyed twins, at 25 to 30.
    ASSERT_EQ(list.Count(), 31);
    std::vector<QImage> seen;
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        const QIcon icon = list.Icon(i);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(24, 24)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
        const QImage image = Picture(icon, 24);
        ASSERT_EQ(image.size(), QSize(24, 24));
        // Something is drawn, and not a filled square.
        const int painted = Measure(image).painted;
        EXPECT_GT(painted, 24);
        EXPECT_LT(painted, 24 * 24);
        // Compares with each earlier picture, so a file listed twice, or a twin left in colour,
        // shows up here.
        for (std::size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(image, seen[j]) << "same picture as " << j;
        seen.push_back(image);
    }
}

TEST(ImageList1Test, EveryIndexRendersAtBothSizesAndEachTwinDiffersFromItsImage)
{
    const ImageList& list = ImageList1();
    for (int size : { 24, 48 }) {
        SCOPED_TRACE(size);
        for (int i = 0; i < list.Count(); ++i) {
            SCOPED_TRACE(i);
            const QImage image = Picture(list.Icon(i), size);
            ASSERT_EQ(image.size(), QSize(size, size));
            EXPECT_GT(Measure(image).painted, size);
        }
        // A twin lies 24 after its picture, as MenuImage::Greyed computes: Edit, 1, gives 1 - 1 +
        // 25 = 25.
        for (int twin = 25; twin <= 30; ++twin) {
            SCOPED_TRACE(twin);
            EXPECT_NE(Picture(list.Icon(twin), size), Picture(list.Icon(twin - 24), size));
        }
    }
}

class GreyedTwinTest : public testing::TestWithParam<int>
{
};

TEST_P(GreyedTwinTest, IsTheSameShapeGreyAndFainter)
{
    const int twin = GetParam();
    for (int size : { 24, 48 }) {
        SCOPED_TRACE(size);
        const QImage colour = Picture(ImageList1().Icon(twin), size);
        const QImage grey = Picture(ImageList1().Icon(twin + 24), size);
        const Coverage c = Measure(colour);
        const Coverage g = Measure(grey);
        // Makes sure the source has colour to lose; otherwise the next check would prove nothing.
        EXPECT_GT(c.saturation, 0.2);
        EXPECT_LT(g.saturation, 0.02);
        // Greyed scales alpha by 11/20, so an opaque 255 becomes (2805 + 19) / 20 = 141, about
        // 0.55 of it; 0.75 leaves room for the rounding up of faint pixels.
        EXPECT_LT(g.alpha, c.alpha * 0.75);
        ASSERT_EQ(grey.size(), colour.size());
        // Holds because of that rounding: alpha 1 becomes 30 / 20 = 1 and stays painted, while
        // alpha 0 becomes 19 / 20 = 0 and stays empty.
        EXPECT_EQ(SilhouetteDifference(grey, colour), 0);
    }
}

// The end of Range is exclusive: 1 to 6, Edit to ResetScore.
INSTANTIATE_TEST_SUITE_P(ImageList1, GreyedTwinTest, testing::Range(1, 7));

TEST(ImageListTest, IndexOutsideGivesEmptyIcon)
{
    for (const ImageList* list : { &ImageList1(), &ImageList2() }) {
        // The two nearest indices outside the list, one on each side.
        EXPECT_TRUE(list->Icon(-1).isNull());
        EXPECT_TRUE(list->Icon(list->Count()).isNull());
    }
    EXPECT_TRUE(ImageList1().Icon(31).isNull());
}

TEST(ImageList2Test, NoMarkIsTransparentAndHitMarkIsDrawn)
{
    const ImageList& list = ImageList2();
    EXPECT_EQ(list.Size(), QSize(16, 16));
    ASSERT_EQ(list.Count(), 2);
    const QImage none = Picture(list.Icon(0), 16);
    // State 0 must be a transparent picture of full size, not an empty icon, because it keeps the
    // room of a mark.
    ASSERT_EQ(none.size(), QSize(16, 16));
    EXPECT_EQ(Measure(none).painted, 0);
    const QImage hit = Picture(list.Icon(1), 16);
    ASSERT_EQ(hit.size(), QSize(16, 16));
    EXPECT_GT(Measure(hit).painted, 16);
}

TEST(ButtonGlyphTest, EveryGlyphIsDrawnAndDistinct)
{
    // Written out by hand, so a new Glyph has to be added here to be tested.
    const Glyph glyphs[] = { Glyph::Search, Glyph::Encipher, Glyph::Decipher, Glyph::Swap,
        Glyph::Ok, Glyph::Cancel, Glyph::Apply, Glyph::Accept };
    std::vector<QImage> seen;
    for (Glyph glyph : glyphs) {
        SCOPED_TRACE(static_cast<int>(glyph));
        const QIcon icon = ButtonGlyph(glyph);
        for (int size : { 16, 32 }) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
            EXPECT_GT(Measure(Picture(icon, size)).painted, size);
        }
        const QImage image = Picture(icon, 16);
        for (const QImage& other : seen)
            EXPECT_NE(image, other);
        seen.push_back(image);
    }
}

TEST(ApplicationIconTest, ComesInEveryTraySizeAndDesktopSize)
{
    const QIcon icon = ApplicationIcon();
    // 16 comes from a drawing of its own, added after the others; the rest are rendered from
    // memoral.svg.
    for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = Picture(icon, size);
        ASSERT_EQ(image.size(), QSize(size, size));
        // At least a third of the square has to be covered; at 16 pixels that is more than 256 / 3
        // = 85.
        EXPECT_GT(Measure(image).painted, size * size / 3);
    }
}

TEST(TrayIconVariantsTest, AreDrawnInTheTraySizesAndDifferFromTheRunningIcon)
{
    // The application's icon has no 22-pixel picture, so at that size a larger one is scaled down;
    // the two variants have their own.
    for (int size : { 16, 22, 24, 32 }) {
        SCOPED_TRACE(size);
        const QImage running = Picture(ApplicationIcon(), size);
        const QImage stopped = Picture(StoppedTrayIcon(), size);
        const QImage held = Picture(HeldTrayIcon(), size);
        for (const QImage* image : { &stopped, &held }) {
            ASSERT_EQ(image->size(), QSize(size, size));
            EXPECT_GT(Measure(*image).painted, size * size / 3);
            EXPECT_NE(*image, running);
        }
        EXPECT_NE(stopped, held);
    }
}

TEST(IconResourceTest, EveryPictureIsAValidSquareDrawing)
{
    // Touching a list loads the compiled-in resource.
    ASSERT_GT(ImageList1().Count(), 0);
    int files = 0;
    // The pictures lie in subfolders such as menu, tree and buttons, so the search has to descend
    // into them.
    QDirIterator it(QStringLiteral(":/icons"), { QStringLiteral("*.svg") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        ++files;
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        const QRectF box = renderer.viewBoxF();
        EXPECT_EQ(box.topLeft(), QPointF(0, 0));
        // Render stretches the view box over a square image, so a drawing that is not square would
        // come out distorted.
        EXPECT_EQ(box.width(), box.height());
        EXPECT_TRUE(box.width() == 16 || box.width() == 24 || box.width() == 32);
    }
    // 25 menu pictures, 1 tree mark, 8 button glyphs, the program's icon and its 16-pixel
    // form, the tray icon's stopped and held variants.
    EXPECT_EQ(files, 38);
}

} // namespace
} // namespace memoral
