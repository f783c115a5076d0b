/*
 * Checks the drawing helpers by painting into an image in memory and examining the pixels, and the
 * standard colours by changing the application palette. Images are filled with a known colour
 * first, so any pixel that differs was painted by the helper. Glyph and text sizes are taken from
 * the running style and font instead of fixed numbers, which lets the tests hold under different
 * styles.
 */
#include "widgets/base/check_box_glyph.h"
#include "widgets/base/drawing.h"
#include "widgets/base/standard_colors.h"
#include "widgets/support/screenshots.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

// An unusual opaque colour, different from the pens and brushes used below. A pixel painted in
// exactly this colour would go unnoticed.
const QColor kCanvas(10, 20, 30);

QImage Canvas(int AWidth, int AHeight) {
    QImage image(AWidth, AHeight, QImage::Format_ARGB32);
    image.fill(kCanvas);
    return image;
}

// The rectangle of the pixels that are not the canvas colour.
QRect PaintedBounds(const QImage& AImage) {
    // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. An untouched
    // image therefore gives an empty result.
    QRect area;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (AImage.pixelColor(x, y) != kCanvas)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(StandardColorsTest, FollowTheApplicationPalette) {
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow. The checks are all EXPECT, which do not leave the test early and skip that.
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::ToolTipBase, QColor(7, 8, 9));
    palette.setColor(QPalette::Button, QColor(10, 11, 12));
    // Must come after the plain Text colour: setting a role without a group sets it for all groups
    // and would overwrite the disabled colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(13, 14, 15));
    QApplication::setPalette(palette);
    EXPECT_EQ(TqvStandardColors::ContentColor(), QColor(1, 2, 3));
    EXPECT_EQ(TqvStandardColors::EditorBackgroundColor(), QColor(1, 2, 3));
    EXPECT_EQ(TqvStandardColors::ContentTextColor(), QColor(4, 5, 6));
    EXPECT_EQ(TqvStandardColors::EditorTextColor(), QColor(4, 5, 6));
    EXPECT_EQ(TqvStandardColors::HeaderTextColor(), QColor(4, 5, 6));
    EXPECT_EQ(TqvStandardColors::ContentEvenColor(), QColor(7, 8, 9));
    EXPECT_EQ(TqvStandardColors::ContainerColor(), QColor(10, 11, 12));
    EXPECT_EQ(TqvStandardColors::InactiveTextColor(), QColor(13, 14, 15));
    EXPECT_FALSE(TqvStandardColors::SelectionColor().isValid()) << "the control's default";
    EXPECT_FALSE(TqvStandardColors::GridLinesColor().isValid()) << "the control's default";
    QApplication::setPalette(saved);
}

TEST(CheckBoxGlyphTest, TheGlyphIsTheStyleIndicatorCentredInTheRectangle) {
    const QSize glyph = CheckBoxGlyphSize();
    EXPECT_EQ(glyph.width(), QApplication::style()->pixelMetric(QStyle::PM_IndicatorWidth));
    EXPECT_EQ(glyph.height(), QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight));
    EXPECT_EQ(CheckBoxGlyphSize(), glyph);

    QImage image = Canvas(60, 40);
    {
        // The inner block ends the painter before the image is examined.
        QPainter painter(&image);
        DrawCheckBoxGlyph(painter, QRect(10, 5, 40, 30), cbsChecked, true);
    }
    const QRect painted = PaintedBounds(image);
    // The rectangle starts at (10, 5) and measures 40 x 30, so its centre is (30, 20). A glyph of
    // 16 x 16 would be expected at (22, 12).
    const QRect expected(30 - glyph.width() / 2, 20 - glyph.height() / 2, glyph.width(),
                         glyph.height());
    EXPECT_TRUE(expected.contains(painted)) << "nothing outside the glyph";
    // Two pixels of tolerance, as a style may leave the outermost pixels of its indicator
    // unpainted.
    EXPECT_GE(painted.width(), glyph.width() - 2);
}

TEST(CheckBoxGlyphTest, ARectangleSmallerThanTheGlyphShowsOnlyThePartInside) {
    const QSize glyph = CheckBoxGlyphSize();
    QImage image = Canvas(40, 40);
    // Half the glyph's size in each direction, with canvas left on every side so that pixels drawn
    // outside the rectangle would be found.
    const QRect small(15, 15, glyph.width() / 2, glyph.height() / 2);
    {
        QPainter painter(&image);
        DrawCheckBoxGlyph(painter, small, cbsChecked, true);
    }
    const QRect painted = PaintedBounds(image);
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(small.contains(painted));
}

// Paints one sheet with a column for each state, row 0 disabled and row 1 enabled, and compares
// cells with each other. No reference picture is needed, and any style passes that tells the
// states apart.
TEST(CheckBoxGlyphTest, StatesLookDifferent) {
    const QSize glyph = CheckBoxGlyphSize();
    constexpr int kCell = 40;
    const TqvCheckBoxState states[] = {cbsUnchecked, cbsChecked, cbsMixed};
    QImage sheet(3 * kCell, 2 * kCell, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        for (int enabled = 0; enabled < 2; ++enabled)
            for (int i = 0; i < 3; ++i)
                DrawCheckBoxGlyph(painter, QRect(i * kCell, enabled * kCell, kCell, kCell),
                                  states[i], enabled == 1);
    }
    // Enlarged only for the saved picture; the comparisons use the sheet at its own size.
    qvSaveScreenshot(sheet.scaled(sheet.size() * 3), QStringLiteral("check_box_glyphs"));
    // Cuts out the centred glyph area at the same offset in each cell, so that two copies differ
    // only by what was drawn. For a 16-pixel glyph the offset is (40 - 16) / 2 = 12.
    const auto glyphAt = [&](int AColumn, int ARow) {
        return sheet.copy(AColumn * kCell + (kCell - glyph.width()) / 2,
                          ARow * kCell + (kCell - glyph.height()) / 2, glyph.width(),
                          glyph.height());
    };
    EXPECT_NE(glyphAt(0, 1), glyphAt(1, 1)) << "unchecked and checked";
    EXPECT_NE(glyphAt(1, 1), glyphAt(2, 1)) << "checked and mixed";
    EXPECT_NE(glyphAt(1, 0), glyphAt(1, 1)) << "disabled and enabled";
}

TEST(WideTextTest, TextIsWrittenAtThePointAndClippedToTheRectangle) {
    QImage image = Canvas(200, 40);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    const QString text = QStringLiteral("Customers");
    const QSize extent = WideCanvasTextExtent(painter, text);
    EXPECT_GT(extent.width(), WideCanvasTextExtent(painter, QStringLiteral("Customer")).width());
    EXPECT_EQ(extent.height(), painter.fontMetrics().height());

    // The text starts at the left edge of the clip, which is half as wide as the text, so the
    // second half must be cut off.
    const QRect clip(20, 0, extent.width() / 2, 40);
    WideCanvasTextRect(painter, clip, 20, 5, text, {});
    painter.end();
    const QRect painted = PaintedBounds(image);
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_TRUE(clip.contains(painted)) << "clipped to the rectangle";
    // The y passed in is the top of the text, not its baseline: with a baseline at 5 the letters
    // would reach above that line.
    EXPECT_GE(painted.top(), 5);
}

// The fill colour comes from the painter's brush, and only tfOpaque turns the filling on.
TEST(WideTextTest, OpaqueWritingFillsTheRectangleWithTheBrush) {
    QImage image = Canvas(100, 40);
    QPainter painter(&image);
    painter.setBrush(QColor(Qt::yellow));
    const QRect rect(10, 10, 50, 20);
    WideCanvasBlankTextRect(painter, rect, {});
    EXPECT_TRUE(PaintedBounds(image).isEmpty()) << "nothing without tfOpaque";
    WideCanvasBlankTextRect(painter, rect, tfOpaque);
    painter.setPen(Qt::black);
    // The text is placed at x = 200, outside both the rectangle and the 100-pixel image, so only
    // the background can appear. The pixel (80, 20) checked below lies inside that rectangle.
    WideCanvasTextRect(painter, QRect(70, 10, 20, 20), 200, 10, QStringLiteral("x"),
                       tfOpaque | tfRtlReading);
    painter.end();
    EXPECT_EQ(image.pixelColor(rect.topLeft()), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(rect.bottomRight()), QColor(Qt::yellow));
    // right() is the last column inside the rectangle, 59 here, so column 60 is the first that
    // must keep the canvas colour.
    EXPECT_EQ(image.pixelColor(rect.right() + 1, rect.top()), kCanvas);
    EXPECT_EQ(image.pixelColor(80, 20), QColor(Qt::yellow)) << "text outside, background in";
}

} // namespace
