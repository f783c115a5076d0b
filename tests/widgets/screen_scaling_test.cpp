/*
 * Checks how pixel lengths and pictures measured at 96 dots per inch are scaled to the resolution
 * in force. Each case fixes that resolution with a local TScreenDpiScope, and when the scope ends
 * the primary screen's own value counts again, so no case affects the next.
 */
#include "platform/runtime/exceptions.h"
#include "widgets/base/bitmaps.h"
#include "widgets/base/screen_dpi.h"
#include "widgets/support/screen_dpi_scope.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int PixelsPerInch;
    int Pixels;
    int Expected;
};

TEST(ScreenScalingTest, ScalesFrom96DotsPerInchRoundingHalvesAwayFromZero) {
    // At 120 dpi the factor is 1.25: 30 becomes 37.5 and so 38, -30 becomes -38, and 5 becomes
    // 6.25 and so 6.
    const ScaleCase cases[] = {
        {96, 30, 30}, {120, 30, 38},   {144, 30, 45}, {120, 5, 6},  {144, 5, 8},
        {120, 0, 0},  {120, -30, -38}, {144, 1, 2},   {192, 7, 14},
    };
    for (const ScaleCase& c : cases) {
        TScreenDpiScope dpi(c.PixelsPerInch);
        EXPECT_EQ(ScaleByScreenDPI(c.Pixels), c.Expected)
            << c.Pixels << " px at " << c.PixelsPerInch << " dpi";
    }
}

TEST(ScreenScalingTest, FollowsThePrimaryScreenUnlessFixed) {
    const int screenDpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    EXPECT_EQ(qvScreenPixelsPerInch(), screenDpi);
    {
        TScreenDpiScope dpi(144);
        EXPECT_EQ(qvScreenPixelsPerInch(), 144);
    }
    EXPECT_EQ(qvScreenPixelsPerInch(), screenDpi);
    // The refused value must leave no trace, so the resolution is read once more after the throw.
    EXPECT_THROW(qvSetScreenPixelsPerInch(-1), EqvException);
    EXPECT_EQ(qvScreenPixelsPerInch(), screenDpi);
}

TEST(ScreenScalingTest, BitmapsGrowByTheFactorAndStayAt96DotsPerInch) {
    // Height 10 at 120 dpi gives 12.5, which rounds up to 13.
    const struct {
        int PixelsPerInch;
        QSize Expected;
    } cases[] = {{96, QSize(16, 10)}, {120, QSize(20, 13)}, {144, QSize(24, 15)}};
    for (const auto& c : cases) {
        TScreenDpiScope dpi(c.PixelsPerInch);
        QPixmap picture(16, 10);
        picture.fill(Qt::transparent);
        ScaleBitmapToScreenDPI(picture);
        EXPECT_EQ(picture.size(), c.Expected) << c.PixelsPerInch;
        EXPECT_TRUE(picture.hasAlphaChannel()) << "the picture stays transparent";
    }
    TScreenDpiScope dpi(144);
    QPixmap none;
    ScaleBitmapToScreenDPI(none);
    EXPECT_TRUE(none.isNull());
}

} // namespace
