#include "core/foundation/language_manager.h"
#include "core/metadata/metadata_container.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/datasource.h"
#include "model/query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/design/datasource_box.h"
#include "widgets/design/fields_list.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder.h"
#include "widgets/support/screen_dpi_scope.h"
#include "widgets/support/screenshots.h"
#include "widgets/trees/query_structure_tree.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using TWidthGetter = int (TqvSelectListOptions::*)() const;
using TWidthSetter = void (TqvSelectListOptions::*)(int);

// The ten column widths of the select-list grid.
const std::array<std::pair<TWidthGetter, TWidthSetter>, 10> kColumnWidths = {{
    {&TqvSelectListOptions::SelectColumnWidth, &TqvSelectListOptions::SetSelectColumnWidth},
    {&TqvSelectListOptions::ExpressionColumnWidth, &TqvSelectListOptions::SetExpressionColumnWidth},
    {&TqvSelectListOptions::AggregateColumnWidth, &TqvSelectListOptions::SetAggregateColumnWidth},
    {&TqvSelectListOptions::AliasColumnWidth, &TqvSelectListOptions::SetAliasColumnWidth},
    {&TqvSelectListOptions::SortTypeColumnWidth, &TqvSelectListOptions::SetSortTypeColumnWidth},
    {&TqvSelectListOptions::SortOrderColumnWidth, &TqvSelectListOptions::SetSortOrderColumnWidth},
    {&TqvSelectListOptions::GroupingColumnWidth, &TqvSelectListOptions::SetGroupingColumnWidth},
    {&TqvSelectListOptions::GroupingTypeColumnWidth,
     &TqvSelectListOptions::SetGroupingTypeColumnWidth},
    {&TqvSelectListOptions::ConditionsTypeColumnWidth,
     &TqvSelectListOptions::SetConditionsTypeColumnWidth},
    {&TqvSelectListOptions::ConditionsColumnWidth, &TqvSelectListOptions::SetConditionsColumnWidth},
}};

std::array<int, 10> ColumnWidths(const TqvQueryBuilder& ABuilder) {
    std::array<int, 10> widths{};
    for (std::size_t i = 0; i < kColumnWidths.size(); ++i)
        widths[i] = (ABuilder.GetSelectListOptions()->*kColumnWidths[i].first)();
    return widths;
}

// Every width the same value.
void SetColumnWidths(TqvQueryBuilder& ABuilder, int AWidth) {
    for (const auto& [getter, setter] : kColumnWidths)
        (ABuilder.GetSelectListOptions()->*setter)(AWidth);
}

std::array<int, 10> AllWidths(int AWidth) {
    std::array<int, 10> widths{};
    widths.fill(AWidth);
    return widths;
}

QFont PointFont(int ASize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(ASize);
    return font;
}

QFont PixelFont(int ASize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(ASize);
    return font;
}

// A component inside a host window, on the universal dialect and the design fixture's
// schema, with one table on its design pane.
class BuilderScalingTest : public ::testing::Test {
protected:
    BuilderScalingTest() {
        fHost.resize(760, 420);
        fBuilder = new TqvQueryBuilder(&fHost);
        fBuilder->setGeometry(0, 0, 760, 420);
        fBuilder->SetSyntaxProvider(&fProvider);
        fBuilder->MetadataContainer()->LoadFromXMLFile(QV_FIXTURES_DIR "/metadata/design.xml");
        fBuilder->SetColumnsPaneVisible(false);
        fBuilder->SetSyncSql(QStringLiteral("select o.order_no from orders o"));
    }
    ~BuilderScalingTest() override { fHost.hide(); }

    void Show() {
        fHost.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fHost));
    }
    TqvQueryBuilder& Builder() { return *fBuilder; }
    QWidget& Host() { return fHost; }
    // The fields list of the orders box; null before the controls exist.
    QWidget* FieldsList() const {
        TqvUnionSubQuery* part = fBuilder->Query()->FirstSelect();
        for (TqvDatasource* datasource : part->GetChildrenRecursive<TqvDatasource>(false))
            if (auto* box =
                    qobject_cast<TqvQueryBuilderDataSourceControl*>(datasource->DSControl()))
                return box->FieldsList();
        return nullptr;
    }
    // The three fonts of the component are given in APoints.
    void ExpectLookFonts(int APoints, const char* AWhy) {
        EXPECT_EQ(fBuilder->TableFont().pointSize(), APoints) << AWhy;
        EXPECT_EQ(fBuilder->GridFont().pointSize(), APoints) << AWhy;
        EXPECT_EQ(fBuilder->TreeFont().pointSize(), APoints) << AWhy;
    }

private:
    // The provider outlives the component that uses it.
    TqvUniversalSyntaxProvider fProvider;
    QWidget fHost;
    TqvQueryBuilder* fBuilder;
};

struct ChangeScaleCase {
    const char* Name;
    int Multiplier;
    int Divisor;
    bool ParentFont;
    // Table font in points, grid font in pixels, tree font in points.
    int TablePoints;
    int GridPixels;
    int TreePoints;
    int Width;
};

// The three fonts scale unless they follow the parent's; the ten column widths always
// do, rounded to the nearest pixel.
TEST_F(BuilderScalingTest, ChangeScaleScalesTheFontsAndTheColumnWidths) {
    const ChangeScaleCase cases[] = {
        {"double, own font", 2, 1, false, 20, 24, 18, 110},
        {"double, parent's font", 2, 1, true, 10, 12, 9, 110},
        {"three halves round half up", 3, 2, false, 15, 18, 14, 83},
        {"four fifths round down", 4, 5, false, 8, 10, 7, 44},
        {"equal factors change nothing", 5, 5, false, 10, 12, 9, 55},
    };
    for (const ChangeScaleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Builder().SetParentFont(c.ParentFont);
        Builder().SetTableFont(PointFont(10));
        Builder().SetGridFont(PixelFont(12));
        Builder().SetTreeFont(PointFont(9));
        SetColumnWidths(Builder(), 55);
        Builder().ChangeScale(c.Multiplier, c.Divisor);
        EXPECT_EQ(Builder().TableFont().pointSize(), c.TablePoints);
        EXPECT_EQ(Builder().GridFont().pixelSize(), c.GridPixels);
        EXPECT_EQ(Builder().TreeFont().pointSize(), c.TreePoints);
        EXPECT_EQ(ColumnWidths(Builder()), AllWidths(c.Width));
    }
}

// The component's own font scales with it; a factor that is no factor changes nothing.
TEST_F(BuilderScalingTest, ChangeScaleScalesTheOwnFontAndRefusesBadFactors) {
    Builder().setFont(PointFont(8));
    ASSERT_FALSE(Builder().ParentFont());
    Builder().ChangeScale(3, 2);
    EXPECT_EQ(Builder().font().pointSize(), 12);

    const std::array<int, 10> widths = ColumnWidths(Builder());
    const QFont tableFont = Builder().TableFont();
    for (const auto& [multiplier, divisor] : {std::pair{0, 1}, {1, 0}, {-2, 1}, {2, -1}}) {
        EXPECT_THROW(Builder().ChangeScale(multiplier, divisor), EqvException);
        EXPECT_EQ(ColumnWidths(Builder()), widths);
        EXPECT_EQ(Builder().TableFont(), tableFont);
        EXPECT_EQ(Builder().font().pointSize(), 12);
    }
}

// Shown at another resolution than the one it was made at, the component scales what it
// counts in pixels once to the new one: the column widths and pixel-sized fonts. Qt
// already sizes point fonts for the screen, so scaling them too would count twice.
TEST_F(BuilderScalingTest, ShowingAtAnotherResolutionScalesPixelSizesOnce) {
    TScreenDpiScope dpi(96);
    TqvQueryBuilder& builder = *new TqvQueryBuilder(&Host());
    builder.setGeometry(0, 0, 760, 420);
    builder.SetParentFont(false);
    builder.SetTreeFont(PixelFont(10));
    builder.SetGridFont(PointFont(8));
    ASSERT_EQ(builder.GetSelectListOptions()->SelectColumnWidth(), 40);
    qvSetScreenPixelsPerInch(144);
    Show();
    EXPECT_EQ(builder.GetSelectListOptions()->SelectColumnWidth(), 60);
    EXPECT_EQ(builder.GetSelectListOptions()->SortOrderColumnWidth(), 83) << "55 * 1.5";
    EXPECT_EQ(builder.TreeFont().pixelSize(), 15);
    EXPECT_EQ(builder.GridFont().pointSize(), 8) << "Qt scales point sizes itself";
    ASSERT_NE(builder.StructureTree(), nullptr);
    EXPECT_EQ(builder.StructureTree()->font().pixelSize(), 15);

    Host().hide();
    Show();
    EXPECT_EQ(builder.GetSelectListOptions()->SelectColumnWidth(), 60) << "scaled once only";
    EXPECT_EQ(builder.TreeFont().pixelSize(), 15);
}

// While the component follows its parent's font, a font given to the parent reaches the
// boxes, the grids and the trees; a component with a font of its own keeps its three.
TEST_F(BuilderScalingTest, TheParentsFontReachesTheThreeFontsOnlyWhileFollowed) {
    Show();
    EXPECT_TRUE(Builder().ParentFont()) << "a new component follows its parent";
    Host().setFont(PointFont(14));
    ExpectLookFonts(14, "copied from the parent");
    EXPECT_EQ(Builder().TableFont(), Host().font());
    ASSERT_NE(Builder().StructureTree(), nullptr);
    ASSERT_NE(FieldsList(), nullptr);
    EXPECT_EQ(Builder().StructureTree()->font().pointSize(), 14);
    EXPECT_EQ(FieldsList()->font().pointSize(), 14);
    qvSaveScreenshot(Host(), QStringLiteral("builder_parent_font_14pt"));

    Builder().SetParentFont(false);
    EXPECT_FALSE(Builder().ParentFont());
    Host().setFont(PointFont(7));
    ExpectLookFonts(14, "a component with its own font keeps them");
    EXPECT_EQ(Builder().font().pointSize(), 14);

    Builder().SetParentFont(true);
    EXPECT_TRUE(Builder().ParentFont());
    ExpectLookFonts(7, "following again takes the parent's font at once");
    EXPECT_EQ(FieldsList()->font().pointSize(), 7);
}

// Languages added for a test and dropped afterwards; the application's reading order is
// restored too.
class BuilderLanguageTest : public BuilderScalingTest {
protected:
    BuilderLanguageTest()
        : fLanguagesBefore(GlobalLanguageManager()->LanguagesCount()) {}
    ~BuilderLanguageTest() override {
        TqvQBLanguageManager* manager = GlobalLanguageManager();
        manager->SetCurrentLanguageIndex(-1);
        while (manager->LanguagesCount() > fLanguagesBefore)
            manager->DeleteLanguage(manager->LanguagesCount() - 1);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    static int AddLanguage(const char* AName, const char* ABiDiMode) {
        return GlobalLanguageManager()->AddLanguageFromString(
            QString::fromLatin1(AName),
            QStringLiteral("[General Settings]\nCharSet=ARABIC_CHARSET\nBiDiMode=%1\n")
                .arg(QString::fromLatin1(ABiDiMode)));
    }

private:
    int fLanguagesBefore;
};

struct LanguageCase {
    const char* Name;
    // -1: no current language.
    int Language;
    Qt::LayoutDirection Application;
    Qt::LayoutDirection Expected;
};

// The current language's reading order becomes the component's, and without a language
// the application's; the settings are applied again to the controls.
TEST_F(BuilderLanguageTest, ALanguageChangeSetsTheReadingOrderAndReappliesTheSettings) {
    const int rightToLeft = AddLanguage("Right to left", "BiDiRightToLeft");
    const int leftToRight = AddLanguage("Left to right", "BiDiLeftToRight");
    Show();
    Builder().SetTreeFont(PointFont(11));
    const LanguageCase cases[] = {
        {"right-to-left language", rightToLeft, Qt::LeftToRight, Qt::RightToLeft},
        {"left-to-right language", leftToRight, Qt::RightToLeft, Qt::LeftToRight},
        {"no language, right-to-left application", -1, Qt::RightToLeft, Qt::RightToLeft},
        {"no language, left-to-right application", -1, Qt::LeftToRight, Qt::LeftToRight},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A different language in between, so that each case is a change.
        GlobalLanguageManager()->SetCurrentLanguageIndex(c.Language == -1 ? leftToRight : -1);
        QGuiApplication::setLayoutDirection(c.Application);
        // Changed behind the component's back: the settings pass puts it right again.
        Builder().StructureTree()->setFont(PointFont(6));
        GlobalLanguageManager()->SetCurrentLanguageIndex(c.Language);
        EXPECT_EQ(Builder().layoutDirection(), c.Expected);
        EXPECT_EQ(Builder().StructureTree()->layoutDirection(), c.Expected);
        EXPECT_EQ(Builder().StructureTree()->font().pointSize(), 11);
        const int structureX = Builder().StructureTree()->mapTo(&Builder(), QPoint()).x();
        EXPECT_EQ(structureX > Builder().width() / 2, c.Expected == Qt::RightToLeft)
            << "the structure panel sits at the side where reading starts";
    }
    EXPECT_EQ(Builder().TreeFont(), PointFont(11)) << "fonts carry no character set to change";

    GlobalLanguageManager()->SetCurrentLanguageIndex(rightToLeft);
    QApplication::processEvents();
    qvSaveScreenshot(Host(), QStringLiteral("builder_right_to_left_language"));
}

// A component that is gone is no longer told of language changes.
TEST_F(BuilderLanguageTest, AFreedComponentHearsNoMoreLanguageChanges) {
    const int rightToLeft = AddLanguage("Right to left", "BiDiRightToLeft");
    auto* gone = new TqvQueryBuilder(&Host());
    delete gone;
    GlobalLanguageManager()->SetCurrentLanguageIndex(rightToLeft);
    EXPECT_EQ(Builder().layoutDirection(), Qt::RightToLeft) << "the living one still is";
}

} // namespace
