/*
 * Checks the builder's picture helpers by looking at single pixels and sizes of what they draw.
 * Test pictures are filled with plain colours, run through the scaling and drawing functions, and
 * measured by the rectangle a colour covers in the result. The later tests turn to the shared
 * icons, image lists and bitmaps, which are global: to see them at another resolution they are
 * freed and loaded again, then put back for the tests that follow. Two sheets showing all pictures
 * are saved as screenshots on the way.
 */
#include "platform/runtime/exceptions.h"
#include "widgets/base/bitmaps.h"
#include "widgets/base/drawing.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/resources/builder_images.h"
#include "widgets/resources/union_operator_icons.h"
#include "widgets/support/screen_dpi_scope.h"
#include "widgets/support/screenshots.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Two opaque colours that differ in all channels, so picture and background cannot be mistaken for
// one another when pixels are compared exactly.
const QColor kPicture(200, 30, 30);
const QColor kBackground(20, 200, 20);

// The bounding rectangle of the pixels of AColor.
QRect AreaOf(const QImage& AImage, const QColor& AColor) {
    // Starts as a null rectangle, which uniting with the first pixel replaces. If the colour does
    // not occur the result stays null, and the white check further down relies on that. Holes
    // inside the area do not show.
    QRect area;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixelColor(x, y) == AColor)
                area |= QRect(x, y, 1, 1);
    return area;
}

QPixmap Filled(int AWidth, int AHeight, const QColor& AColor) {
    QPixmap picture(AWidth, AHeight);
    picture.fill(AColor);
    return picture;
}

TEST(BitmapsTest, FitBitmapToBoxKeepsTheAspectRatioAndCentresOnOneAxis) {
    // Example: 40 x 20 in a 30 x 30 box gets the full width 30 and the height 20 * 30 / 40 = 15.
    // Its top is half the box less half the picture, each halved as an integer: 15 - 7 = 8, where
    // (30 - 15) / 2 would give 7.
    const struct {
        QSize Picture;
        QSize Box;
        QRect Drawn;
    } cases[] = {
        // Wider than high: full width, centred vertically (integer arithmetic).
        {QSize(40, 20), QSize(30, 30), QRect(0, 8, 30, 15)},
        {QSize(64, 16), QSize(24, 24), QRect(0, 9, 24, 6)},
        // High, or square: full height, centred horizontally.
        {QSize(10, 20), QSize(30, 30), QRect(8, 0, 15, 30)},
        {QSize(16, 16), QSize(24, 24), QRect(0, 0, 24, 24)},
        {QSize(16, 16), QSize(30, 20), QRect(5, 0, 20, 20)},
    };
    for (const auto& c : cases) {
        // The picture is changed in place, so each case starts with a fresh one.
        QPixmap picture = Filled(c.Picture.width(), c.Picture.height(), kPicture);
        FitBitmapToBox(picture, c.Box.width(), c.Box.height(), kBackground);
        ASSERT_EQ(picture.size(), c.Box);
        const QImage image = picture.toImage();
        EXPECT_EQ(AreaOf(image, kPicture), c.Drawn)
            << c.Picture.width() << "x" << c.Picture.height();
        // The last pixel of the box must show the background exactly when the picture does not
        // reach it. A square in a square box covers it; the 20 wide picture at x = 5 in a 30 wide
        // box does not.
        EXPECT_EQ(image.pixelColor(c.Box.width() - 1, c.Box.height() - 1) == kBackground,
                  !c.Drawn.contains(c.Box.width() - 1, c.Box.height() - 1));
    }
    QPixmap none;
    // A null picture is left null and not turned into a box of background.
    FitBitmapToBox(none, 10, 10, kBackground);
    EXPECT_TRUE(none.isNull());
}

TEST(BitmapsTest, ResizeBitmapStripFitsEveryFrameInOrder) {
    // Four 16 x 16 frames, each a colour of its own.
    const QColor frames[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    QPixmap strip(64, 16);
    {
        // The block ends the painter before the strip is read; a pixmap should not be used as a
        // source while it is still being painted on.
        QPainter painter(&strip);
        for (int i = 0; i < 4; ++i)
            painter.fillRect(i * 16, 0, 16, 16, frames[i]);
    }
    const QPixmap resized = ResizeBitmapStrip(strip, 4, 24, 24);
    ASSERT_EQ(resized.size(), QSize(96, 24));
    const QImage image = resized.toImage();
    // Frame i must fill its own 24 pixel cell and nothing else, so a frame that is swapped or
    // bleeds into its neighbour is found by its colour.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AreaOf(image, frames[i]), QRect(i * 24, 0, 24, 24)) << "frame " << i;

    // Wide frames are centred vertically on transparent pixels.
    const QImage wide = ResizeBitmapStrip(Filled(64, 8, kPicture), 2, 16, 16).toImage();
    // The 64 x 8 strip holds two frames of 32 x 8. Each shrinks to 16 x 4 and sits in rows 6 to 9
    // of its 16 x 16 cell, so row 0 is transparent and row 8 has the colour.
    EXPECT_EQ(wide.size(), QSize(32, 16));
    EXPECT_EQ(wide.pixelColor(5, 0).alpha(), 0);
    EXPECT_EQ(wide.pixelColor(5, 8), kPicture);
    // A frame count of zero gives a null picture, with no division by it.
    EXPECT_TRUE(ResizeBitmapStrip(strip, 0, 24, 24).isNull());
}

TEST(BitmapsTest, AMissingResourceRaises) {
    EXPECT_THROW(LoadBitmapResource(QStringLiteral("NO_SUCH_PICTURE")), EqvResourceNotFound);
    const QPixmap link = LoadBitmapResource(QStringLiteral("QVQBLINK"));
    EXPECT_EQ(link.size(), QSize(16, 16));
    EXPECT_TRUE(link.hasAlphaChannel());
}

TEST(BitmapsTest, RectanglesFromCornersAndOffsets) {
    // A QRect made from two points includes both, so these corners give a width of 8 and a height
    // of 16. Any two opposite corners must lead to the same rectangle.
    EXPECT_EQ(RectFromCorners(QPoint(10, 20), QPoint(3, 5)), QRect(QPoint(3, 5), QPoint(10, 20)));
    EXPECT_EQ(RectFromCorners(QPoint(3, 20), QPoint(10, 5)), QRect(QPoint(3, 5), QPoint(10, 20)));
    const QRect rect(1, 2, 30, 40);
    // Moves the rectangle and keeps its size: 1 + 5 and 2 - 7 give (6, -5), and subtracting the
    // same point gives (-4, 9).
    EXPECT_EQ(RectPlusPoint(rect, QPoint(5, -7)), QRect(6, -5, 30, 40));
    EXPECT_EQ(RectMinusPoint(rect, QPoint(5, -7)), QRect(-4, 9, 30, 40));
}

TEST(BitmapsTest, GripDotsAreThreeEmbossedSquaresInAColumn) {
    QImage canvas(20, 40, QImage::Format_ARGB32);
    // Starts out transparent, so a pixel with alpha 0 afterwards is one the drawing did not touch.
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setPen(Qt::red);
        DrawGripDots(QRect(0, 0, 16, 40), painter);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red)) << "the painter's state is kept";
    }
    // Side 16/4 = 4, x = 8 - 2 = 6, first y = 20 - 10 = 10; dots 8 apart.
    const QColor shadow = QGuiApplication::palette().color(QPalette::Dark);
    // A dot's dark square covers x 6 to 9 and y to y + 3, so its first and last pixel are tested.
    // The highlight is shifted by one pixel, which makes (10, y + 4) part of it.
    for (int y : {10, 18, 26}) {
        EXPECT_EQ(canvas.pixel(6, y), shadow.rgb()) << y;
        EXPECT_EQ(canvas.pixel(9, y + 3), shadow.rgb()) << y;
        EXPECT_NE(canvas.pixelColor(10, y + 4).alpha(), 0) << "the highlight below and right";
    }
    // The first dot with its highlight ends at row 14 and the next begins at row 18, so row 15 is
    // free.
    EXPECT_EQ(canvas.pixelColor(6, 15).alpha(), 0) << "a gap between the dots";
}

TEST(BuilderImagesTest, UnionOperatorIconsMatchTheUpperCasedOperatorExactly) {
    // The tests compare pointers, not pictures: equal operators must give the same shared icon
    // whatever their letter case, and "minus" shares the one of EXCEPT.
    const QPixmap* unionIcon = GetUnionOperatorIcon(QStringLiteral("union"));
    const QPixmap* exceptIcon = GetUnionOperatorIcon(QStringLiteral("EXCEPT"));
    ASSERT_NE(unionIcon, nullptr);
    ASSERT_NE(exceptIcon, nullptr);
    EXPECT_EQ(GetUnionOperatorIcon(QStringLiteral("minus")), exceptIcon);
    EXPECT_EQ(GetUnionOperatorIcon(QStringLiteral("Union")), unionIcon);
    for (const char* name : {"UNION ALL", "EXCEPT ALL", "INTERSECT", "Intersect All"}) {
        const QPixmap* icon = GetUnionOperatorIcon(QLatin1String(name));
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_TRUE(icon->hasAlphaChannel()) << name;
        EXPECT_NE(icon, unionIcon);
    }
    // Only letter case is evened out. Two blanks between the words are not reduced to one, so the
    // name is unknown and gives null, as an empty name does.
    EXPECT_EQ(GetUnionOperatorIcon(QStringLiteral("Union  All")), nullptr);
    EXPECT_EQ(GetUnionOperatorIcon(QString()), nullptr);
}

TEST(BuilderImagesTest, ImageListsMakeWhiteTransparent) {
    const std::unique_ptr<TqvImageList> tree = CreateMetadataTreeImageList();
    ASSERT_EQ(tree->Count(), 7);
    ASSERT_EQ(CreateLinkEndImageList()->Count(), 2);
    for (int i = 0; i < tree->Count(); ++i) {
        // Converted to a format with an alpha channel so that transparency can be read pixel by
        // pixel.
        const QImage image = tree->Image(i).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corner of image " << i;
        EXPECT_EQ(AreaOf(image, Qt::white), QRect()) << "no opaque white in image " << i;
    }
    // The table picture keeps its off-white cells.
    const QImage table = tree->Image(mtiTable).toImage().convertToFormat(QImage::Format_ARGB32);
    // Only pure white is made transparent; a cell that is nearly white has to stay opaque.
    EXPECT_EQ(table.pixelColor(4, 11).alpha(), 255);
    EXPECT_EQ(qvMetadataTreeImageList()->Count(), 7);
    EXPECT_EQ(qvLinkEndImageList()->Count(), 2);
}

// Loads the builder's pictures again at another resolution for the test.
class ReloadedImages {
public:
    // The resolution member is initialised before the body runs, so the pictures are loaded at the
    // new value. The old ones are freed first.
    explicit ReloadedImages(int APixelsPerInch)
        : fDpi(APixelsPerInch) {
        qvFreeBuilderImages();
        qvLoadBuilderImages();
    }
    // The body runs before fDpi is destroyed, so the resolution is reset here by hand. Otherwise
    // the pictures would be loaded once more at the test's resolution and stay that way for later
    // tests.
    ~ReloadedImages() {
        qvFreeBuilderImages();
        qvSetScreenPixelsPerInch(0);
        qvLoadBuilderImages();
    }

private:
    TScreenDpiScope fDpi;
};

// All pictures of the builder on one sheet: the twelve bitmaps, the two image lists and
// the union operators, each magnified to about 48 pixels and in its own size beside.
QImage PictureSheet() {
    constexpr int kCell = 80, kMagnified = 48, kColumns = 7;
    QList<QPixmap> pictures;
    for (int i = 0; i < kqvBuilderBitmapCount; ++i)
        pictures.append(qvBuilderBitmap(TqvBuilderBitmap(i)));
    for (TqvImageList* list : {qvLinkEndImageList(), qvMetadataTreeImageList()})
        for (int i = 0; i < list->Count(); ++i)
            pictures.append(list->Image(i));
    for (const char* name :
         {"UNION", "UNION ALL", "EXCEPT", "EXCEPT ALL", "INTERSECT", "INTERSECT ALL"})
        pictures.append(*GetUnionOperatorIcon(QLatin1String(name)));
    // The number of rows is rounded up: 12 + 2 + 7 + 6 = 27 pictures in 7 columns need (27 + 6) /
    // 7 = 4 rows, a sheet of 560 x 320.
    QImage sheet(kColumns * kCell, int((pictures.size() + kColumns - 1) / kColumns) * kCell,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&sheet);
    for (int i = 0; i < pictures.size(); ++i) {
        const QPoint cell((i % kColumns) * kCell, (i / kColumns) * kCell);
        const QPixmap& picture = pictures[i];
        // A whole factor keeps the pixels even: 48 / 16 = 3 for a 16 pixel picture, 2 for one of
        // 24. Above 48 pixels the division gives 0, and the lower bound keeps the picture at its
        // own size.
        const int zoom = std::max(1, kMagnified / std::max(picture.width(), picture.height()));
        painter.fillRect(QRect(cell + QPoint(4, 4), QSize(kCell - 8, kCell - 22)), Qt::white);
        painter.drawPixmap(QRect(cell + QPoint(6, 6), picture.size() * zoom), picture);
        painter.drawPixmap(
            cell + QPoint(kCell - 6 - picture.width(), kCell - 20 - picture.height()), picture);
        painter.setPen(Qt::darkGray);
        painter.drawText(cell + QPoint(6, kCell - 6),
                         QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height()));
    }
    return sheet;
}

TEST(BuilderImagesTest, PicturesAreScaledToTheScreenExceptUnionAdd) {
    {
        // Lives to the end of its block, so the usual pictures are back before the second block
        // loads them at 144.
        ReloadedImages images(96);
        EXPECT_EQ(qvBuilderBitmap(bbLink).size(), QSize(16, 16));
        EXPECT_EQ(qvBuilderBitmap(bbLinkCardinalityMany).size(), QSize(15, 9));
        qvSaveScreenshot(PictureSheet(), QStringLiteral("builder_pictures_96dpi"));
    }
    {
        ReloadedImages images(144);
        // 144 / 96 is a factor of 1.5: 16 becomes 24, and 15 x 9 becomes 22.5 x 13.5, rounded up
        // to 23 x 14.
        EXPECT_EQ(qvBuilderBitmap(bbLink).size(), QSize(24, 24));
        EXPECT_EQ(qvBuilderBitmap(bbLinkCardinalityMany).size(), QSize(23, 14));
        EXPECT_EQ(qvBuilderBitmap(bbUnionAdd).size(), QSize(16, 16)) << "not scaled";
        EXPECT_EQ(qvMetadataTreeImageList()->Image(mtiTable).size(), QSize(16, 16))
            << "list images are not scaled";
        qvSaveScreenshot(PictureSheet(), QStringLiteral("builder_pictures_144dpi"));
    }
    EXPECT_EQ(qvBuilderBitmapName(bbShowUncheckedField), QStringLiteral("SHOW_UNCHECKED_FIELD"));
}

} // namespace
