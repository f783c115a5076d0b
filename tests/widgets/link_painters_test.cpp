// The link painters and their registry: names, fallbacks, and what each painter draws,
// checked on the pixels of a rendered picture.

#include "design_scene.h"

#include "model/link.h"
#include "support/screen_dpi_scope.h"
#include "widgets/links/link_painter_registry.h"
#include "widgets/links/link_painters.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A straight line at y 30: the left box's edge at x 10, the right box's at x 110.
const TqvQueryBuilderPointArray kStraightLine{QPoint(10, 30), QPoint(26, 30), QPoint(94, 30),
                                              QPoint(110, 30)};
const QSize kPictureSize(120, 60);

QImage RenderLink(const TqvQueryBuilderLinkPainter& APainter, const TqvLink& ALink) {
    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter canvas(&picture);
    APainter.PaintLink(canvas, kStraightLine, false, csRight, csLeft, ALink);
    return picture;
}

bool IsInk(const QImage& APicture, int AX, int AY) {
    return APicture.pixelColor(AX, AY) != QColor(Qt::white);
}

// The topmost row with ink in column AX; -1 when the column is blank.
int TopInk(const QImage& APicture, int AX) {
    for (int y = 0; y < APicture.height(); ++y)
        if (IsInk(APicture, AX, y))
            return y;
    return -1;
}

QStringList UserNames(const TqvQueryBuilderLinkPainters& ARegistry) {
    QStringList names;
    ARegistry.GetUserNames([&names](const QString& AName) { names << AName; });
    return names;
}

} // namespace

// The registry lists the three painters in order; names nobody has give Access painters,
// an unlisted class nothing.
TEST(LinkPaintersTest, RegistryNamesAndFallbacks) {
    TqvQueryBuilderLinkPainters& registry = qvLinkPainters();
    EXPECT_EQ(UserNames(registry),
              QStringList({QStringLiteral("Simple"), QStringLiteral("MS SQL Style"),
                           QStringLiteral("Access Style")}));
    const struct {
        const char* name;
        bool byUserName;
        const char* painterStyle;
    } cases[] = {
        {"TqvQueryBuilderLinkPainterSimple", false, "Simple"},
        {"TqvQueryBuilderLinkPainterMSSQL", false, "MS SQL Style"},
        {"tqvquerybuilderlinkpaintersimple", false, "Access Style"},
        {"", false, "Access Style"},
        {"MS SQL Style", true, "MS SQL Style"},
        {"ms sql style", true, "Access Style"},
        {"Nonsense", true, "Access Style"},
    };
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        std::unique_ptr<TqvQueryBuilderLinkPainter> painter =
            c.byUserName ? registry.CreateByUserName(name, nullptr)
                         : registry.CreateByName(name, nullptr);
        ASSERT_NE(painter, nullptr) << c.name;
        EXPECT_EQ(painter->PainterStyle(), QLatin1String(c.painterStyle)) << c.name;
    }
    EXPECT_NE(registry.CreateByType(&TqvQueryBuilderLinkPainterMSSQL::Class(), nullptr), nullptr);
    const TqvLinkPainterClass unlisted{QStringLiteral("TUnlisted"),
                                       TqvQueryBuilderLinkPainterSimple::Class().Create};
    EXPECT_EQ(registry.CreateByType(&unlisted, nullptr), nullptr);
    EXPECT_EQ(qvDefaultLinkPainter().PainterStyle(), QStringLiteral("Access Style"));
    EXPECT_EQ(qvDefaultLinkPainter().QueryBuilder(), nullptr);

    // A class registered twice is listed twice.
    TqvQueryBuilderLinkPainters own;
    own.RegisterPainter(&TqvQueryBuilderLinkPainterSimple::Class());
    own.RegisterPainter(&TqvQueryBuilderLinkPainterSimple::Class());
    EXPECT_EQ(UserNames(own), QStringList({QStringLiteral("Simple"), QStringLiteral("Simple")}));
}

// The component starts with an Access painter; choosing by class leaves it without one
// for an unlisted class, and its lines are then drawn by the shared default painter.
TEST(LinkPaintersTest, ComponentChoosesItsPainter) {
    TDesignScene scene(QStringLiteral(
        "select * from customers c inner join orders o on o.customer_no = c.customer_no"));
    TqvQueryBuilder& builder = scene.Builder();
    ASSERT_NE(builder.LinkPainter(), nullptr);
    EXPECT_EQ(builder.LinkPainterClassName(), QStringLiteral("TqvQueryBuilderLinkPainterAccess"));
    builder.SetLinkPainterClass(&TqvQueryBuilderLinkPainterSimple::Class());
    EXPECT_EQ(builder.LinkPainterClassName(), QStringLiteral("TqvQueryBuilderLinkPainterSimple"));
    const TqvLinkPainterClass unlisted{QStringLiteral("TUnlisted"),
                                       TqvQueryBuilderLinkPainterSimple::Class().Create};
    builder.SetLinkPainterClass(&unlisted);
    EXPECT_EQ(builder.LinkPainter(), nullptr);
    EXPECT_EQ(builder.LinkPainterClassName(), QString());
    scene.SaveScreenshot(QStringLiteral("link_default_painter"));
    builder.SetLinkPainterClassName(QStringLiteral("TqvQueryBuilderLinkPainterMSSQL"));
    EXPECT_NE(builder.LinkPainter()->QueryBuilder(), nullptr);
}

// Access painter, left outer join without cardinalities: a dot at the left box, an arrow
// at the right box. Simple painter: a triangle at the outer side, a circle at the inner.
TEST(LinkPaintersTest, EndMarksOfALeftJoin) {
    TDesignScene scene(QStringLiteral(
        "select * from customers c inner join orders o on o.customer_no = c.customer_no"));
    const QList<TqvLink*> links = scene.Part()->GetChildrenRecursive<TqvLink>(false);
    ASSERT_EQ(links.size(), 1);
    TqvLink& link = *links.first();
    link.SetSideTypesInternal(ltOuter, ltInner);
    ASSERT_EQ(link.LeftCardinality(), qblcUnknown);

    const TqvQueryBuilderLinkPainterAccess access(nullptr);
    const QImage accessPicture = RenderLink(access, link);
    qvSaveScreenshot(accessPicture.scaled(kPictureSize * 4), QStringLiteral("link_access_marks"));
    // The dot reaches 2 pixels up and 4 right of the left edge; the arrow 4 up and 4 left
    // of the right edge, its point on the edge.
    EXPECT_EQ(TopInk(accessPicture, 12), 28);
    EXPECT_GE(TopInk(accessPicture, 14), 29);
    EXPECT_EQ(TopInk(accessPicture, 106), 26);
    EXPECT_TRUE(IsInk(accessPicture, 107, 27));

    const TqvQueryBuilderLinkPainterSimple simple(nullptr);
    const QImage simplePicture = RenderLink(simple, link);
    // Left side outer: a triangle 8 long with its point on the box; right: a circle.
    EXPECT_EQ(TopInk(simplePicture, 18), 26);
    EXPECT_EQ(TopInk(simplePicture, 106), 26);
    EXPECT_GE(TopInk(simplePicture, 102), 28);
}

// The MSSQL painter's diamond scales with the screen (11 at 144 dots per inch); the Access
// painter's diamond keeps 7.
TEST(LinkPaintersTest, DiamondSizes) {
    TDesignScene scene(QStringLiteral(
        "select * from customers c inner join orders o on o.customer_no = c.customer_no"));
    const QList<TqvLink*> links = scene.Part()->GetChildrenRecursive<TqvLink>(false);
    ASSERT_EQ(links.size(), 1);
    const TqvLink& link = *links.first();
    const int middle = (26 + 94) / 2;
    {
        TScreenDpiScope dpi(144);
        const TqvQueryBuilderLinkPainterMSSQL mssql(nullptr);
        const QImage picture = RenderLink(mssql, link);
        qvSaveScreenshot(picture.scaled(kPictureSize * 4), QStringLiteral("link_mssql_144dpi"));
        EXPECT_EQ(TopInk(picture, middle), 30 - 11);
        TqvQueryBuilderLinkPainterAccess access(nullptr);
        access.SetMarkStyle(msEnterpriseManager);
        EXPECT_EQ(TopInk(RenderLink(access, link), middle), 30 - 7);
    }
    const TqvQueryBuilderLinkPainterMSSQL mssql(nullptr);
    EXPECT_EQ(TopInk(RenderLink(mssql, link), middle), 30 - 7);
}
