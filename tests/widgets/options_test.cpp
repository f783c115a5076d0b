/*
 * Exercises the widget option classes in two ways. A table of cases pairs a maker, a change and a
 * check for each listed class, and two parameterised tests run every case through Assign, once
 * with a matching source and once with an unsuitable one. The remaining tests pin down defaults,
 * value limits, column ordering and the handling of image lists for particular classes. Most
 * expectations about notifications go through UpdateCounter, which has to be attached after the
 * set-up changes so that its count starts with the step under test.
 */
#include "platform/runtime/exceptions.h"
#include "widgets/options/add_object_options.h"
#include "widgets/options/design_pane_options.h"
#include "widgets/options/fields_list_options.h"
#include "widgets/options/select_list_options.h"
#include "widgets/options/tree_options.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts the change notifications of one options object.
class UpdateCounter {
public:
    // The counter stays subscribed for its whole life and keeps a plain reference, so the options
    // object must outlive it. Declaring the counter after the options gives that order, since
    // locals are destroyed in reverse.
    explicit UpdateCounter(TqvUpdatablePersistent& AOptions)
        : fOptions(AOptions) {
        fOptions.OnUpdated().AddHandler(TNotifyEvent(this, &UpdateCounter::Updated));
    }
    ~UpdateCounter() {
        // The event is built from the same object and method as in the constructor, which is what
        // identifies the handler to remove. Leaving it attached would let a later change call into
        // a destroyed counter.
        fOptions.OnUpdated().RemoveHandler(TNotifyEvent(this, &UpdateCounter::Updated));
    }
    // Counts from the moment of construction; changes made before that are not included.
    int Count = 0;

private:
    void Updated(TqvObject*) { ++Count; }
    TqvUpdatablePersistent& fOptions;
};

// One option class: how to make it, change it away from its defaults and recognise
// the change on a copy.
struct OptionsCase {
    // Becomes the last part of the test name, so it must be unique in the table and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* Name;
    // Returns a fresh object with default values on each call, so that source and destination are
    // separate.
    std::function<std::unique_ptr<TqvUpdatablePersistent>()> Make;
    std::function<void(TqvUpdatablePersistent&)> Change;
    // Must be false for an object straight from Make and true after Change; the copy test checks
    // the first half before it relies on the second.
    std::function<bool(const TqvUpdatablePersistent&)> Changed;
};

// Wraps functions written for one concrete class into functions on the common base, so that
// different classes fit in one vector. TOptions has to be named at the call, because it cannot be
// deduced from a lambda passed for a std::function.
template <class TOptions>
OptionsCase Case(const char* AName, std::function<void(TOptions&)> AChange,
                 std::function<bool(const TOptions&)> AChanged) {
    return {
        AName, [] { return std::make_unique<TOptions>(); },
        [AChange](TqvUpdatablePersistent& AOptions) { AChange(dynamic_cast<TOptions&>(AOptions)); },
        [AChanged](const TqvUpdatablePersistent& AOptions) {
            // Casting to a reference throws std::bad_cast on a mismatch, so an object of the wrong
            // class fails the test instead of being misread.
            return AChanged(dynamic_cast<const TOptions&>(AOptions));
        }};
}

// Each check joins its properties with &&, so a single one that Assign misses turns the whole
// result false. A property added to a change therefore needs its counterpart in the check.
std::vector<OptionsCase> AllOptionClasses() {
    return {
        Case<TqvFieldsListOptions>(
            "FieldsList",
            [](TqvFieldsListOptions& O) {
                // The first three changes go to column objects held by the list options, so this
                // case also proves that Assign reaches into nested options.
                O.NameColumnOptions()->SetPrefix("[");
                O.TypeColumnOptions()->SetFieldTypeCase(ftcUpperCase);
                O.DescriptionColumnOptions()->SetShowLongDescription(false);
                O.SetSortType(flsName);
                O.SetKeyFieldsFirst(false);
                O.SetHideAsteriskItem(true);
                // The default is alBottom and the setter refuses anything but alTop and alBottom,
                // so alTop is the one value that can show a change.
                O.SetCollapseExpandButtonLocation(alTop);
            },
            [](const TqvFieldsListOptions& O) {
                return O.NameColumnOptions()->Prefix() == "[" &&
                       O.TypeColumnOptions()->FieldTypeCase() == ftcUpperCase &&
                       !O.DescriptionColumnOptions()->ShowLongDescription() &&
                       O.SortType() == flsName && !O.KeyFieldsFirst() && O.HideAsteriskItem() &&
                       O.CollapseExpandButtonLocation() == alTop;
            }),
        Case<TqvFieldsListNameColumnOptions>(
            "NameColumn",
            [](TqvFieldsListNameColumnOptions& O) {
                O.SetWidth(40);
                O.SetFontStyle(fsItalic);
                O.SetPKFontColor(Qt::red);
            },
            [](const TqvFieldsListNameColumnOptions& O) {
                return O.Width() == 40 && O.FontStyle() == fsItalic && O.PKFontColor() == Qt::red;
            }),
        Case<TqvLinkOptions>(
            "Link",
            [](TqvLinkOptions& O) {
                O.SetLinkManipulations(lmDeny);
                O.SetCreateLinksFromRelations(false);
                // These two are public members written without a setter; the check below requires
                // Assign to carry them as well.
                O.CreateWhereJoinsByDefault = true;
                O.DefaultLinkType = dltFull;
            },
            [](const TqvLinkOptions& O) {
                return O.LinkManipulations() == lmDeny && !O.CreateLinksFromRelations() &&
                       O.CreateWhereJoinsByDefault && O.DefaultLinkType == dltFull;
            }),
        Case<TqvOptionsView>(
            "View", [](TqvOptionsView& O) { O.SetTreeMargins(false); },
            [](const TqvOptionsView& O) { return !O.TreeMargins(); }),
        Case<TqvDesignPaneOptions>(
            "DesignPane",
            [](TqvDesignPaneOptions& O) {
                // Four different numbers reveal swapped properties: if the horizontal margin 1
                // landed in the vertical margin, the check for 2 would fail.
                O.SetLayoutHorzMargin(1);
                O.SetLayoutVertMargin(2);
                O.SetLayoutHorzInterval(3);
                O.SetLayoutVertInterval(4);
            },
            [](const TqvDesignPaneOptions& O) {
                return O.LayoutHorzMargin() == 1 && O.LayoutVertMargin() == 2 &&
                       O.LayoutHorzInterval() == 3 && O.LayoutVertInterval() == 4;
            }),
        Case<TqvDatasourceOptions>(
            "Datasource",
            [](TqvDatasourceOptions& O) {
                O.SetDefaultTableWidth(200);
                O.SetTableWidthMode(twmAutosizeByFieldName);
                O.SetMaxTableHeight(300);
            },
            [](const TqvDatasourceOptions& O) {
                return O.DefaultTableWidth() == 200 &&
                       O.TableWidthMode() == twmAutosizeByFieldName && O.MaxTableHeight() == 300;
            }),
        Case<TqvSelectListOptions>(
            "SelectList",
            [](TqvSelectListOptions& O) {
                O.SetUseMSStyleGrouping(true);
                O.SetConditionsColumnWidth(7);
                O.SetAlwaysQuoteColumnAliases(true);
                // The default holds both qvColumnExpressions and qvColumnConditions, so a single
                // flag is already a change.
                O.UseCustomExpressionBuilder = qvColumnConditions;
            },
            [](const TqvSelectListOptions& O) {
                return O.UseMSStyleGrouping() && O.ConditionsColumnWidth() == 7 &&
                       O.AlwaysQuoteColumnAliases() &&
                       O.UseCustomExpressionBuilder == TqvAffectedColumns(qvColumnConditions);
            }),
        Case<TqvTreeOptions>(
            "StructureTree",
            [](TqvTreeOptions& O) {
                O.SetTreeWidth(90);
                O.SetFromNodeText("From");
                O.SetExpandUnionsNodes(false);
            },
            [](const TqvTreeOptions& O) {
                return O.TreeWidth() == 90 && O.FromNodeText() == "From" && !O.ExpandUnionsNodes();
            }),
        Case<TqvMetadataTreeOptions>(
            "SchemaTree",
            [](TqvMetadataTreeOptions& O) {
                O.SetShowSystemTables(true);
                O.SetGroupingType(ogtTypeDatabaseSchema);
                O.SetDefaultExpandLevel(2);
                O.SetHideSingleDatabaseNode(false);
            },
            [](const TqvMetadataTreeOptions& O) {
                return O.ShowSystemTables() && O.GroupingType() == ogtTypeDatabaseSchema &&
                       O.DefaultExpandLevel() == 2 && !O.HideSingleDatabaseNode();
            }),
        Case<TqvAddObjectFormOptions>(
            "AddObjectForm",
            [](TqvAddObjectFormOptions& O) {
                // This local is gone when the lambda returns, yet the check later reads 800
                // through Constraints(). SetConstraints therefore has to take over the values and
                // not the pointer.
                TqvAddObjectSizeConstraints limits;
                limits.SetMaxWidth(800);
                O.SetConstraints(&limits);
                O.SetImageIndexQueries(5);
                O.SetSynonymsVisible(false);
            },
            [](const TqvAddObjectFormOptions& O) {
                return O.Constraints()->MaxWidth() == 800 && O.ImageIndexQueries() == 5 &&
                       !O.SynonymsVisible();
            }),
    };
}

// Needs no state of its own; each TEST_P below runs once for every entry of AllOptionClasses.
class OptionsAssignTest : public ::testing::TestWithParam<OptionsCase> {};

// Assign copies everything through the setters inside one bracket: one notification.
TEST_P(OptionsAssignTest, CopiesWithOneNotification) {
    const OptionsCase& param = GetParam();
    auto source = param.Make();
    auto dest = param.Make();
    param.Change(*source);
    // Stops here if the destination already looks changed, because the expectation after Assign
    // would then prove nothing.
    ASSERT_FALSE(param.Changed(*dest));
    // Attached after the source was changed and just before the copy, so the count covers Assign
    // alone.
    UpdateCounter counter(*dest);
    dest->Assign(source.get());
    EXPECT_TRUE(param.Changed(*dest));
    // The FieldsList case alone alters seven values, some of them inside columns, and still must
    // produce a single notification.
    EXPECT_EQ(counter.Count, 1);

    // The destination now holds the same values, so the total must stay at 1 and not rise to 2.
    dest->Assign(source.get());
    EXPECT_EQ(counter.Count, 1) << "an equal copy changes nothing";
}

// Another class, or none, cannot be assigned; nothing changes and nobody hears of it.
TEST_P(OptionsAssignTest, RefusesOtherClasses) {
    const OptionsCase& param = GetParam();
    auto dest = param.Make();
    UpdateCounter counter(*dest);
    // Two candidates are needed because the table includes both of these classes; with one alone,
    // its own case would receive an acceptable source.
    TqvLinkOptions link;
    TqvOptionsView view;
    // Only the Link case gets the view; the others, View included, get the link. The cast gives
    // both branches of the conditional a common pointer type.
    const TqvPersistent* other =
        dynamic_cast<TqvLinkOptions*>(dest.get()) ? static_cast<TqvPersistent*>(&view) : &link;
    EXPECT_THROW(dest->Assign(other), EqvConvertError);
    EXPECT_THROW(dest->Assign(nullptr), EqvConvertError);
    EXPECT_FALSE(param.Changed(*dest));
    EXPECT_EQ(counter.Count, 0);
    // A refusal must not leave an update bracket open, since an unclosed one would hold back later
    // notifications.
    EXPECT_FALSE(dest->IsUpdating());
}

// The generator replaces the default numeric suffix with the case name, giving names such as
// Options/OptionsAssignTest.RefusesOtherClasses/Link.
INSTANTIATE_TEST_SUITE_P(Options, OptionsAssignTest, ::testing::ValuesIn(AllOptionClasses()),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Filled by position, so the order of the fields matters: {true, 1, 2, 0} reads as visible, draw
// order 1, margin 2, width 0.
struct ColumnDefaults {
    bool Visible;
    int DrawOrder;
    int Margin;
    int Width;
};

TEST(FieldsListOptionsTest, ColumnsStartWithTheirOwnDefaults) {
    TqvFieldsListOptions options;
    // The column pointers belong to the options object, which has to stay alive while the table is
    // used.
    const std::vector<std::pair<TqvFieldsListBaseColumnOptions*, ColumnDefaults>> cases = {
        {options.MarkColumnOptions(), {true, 0, 0, 10}},
        {options.NameColumnOptions(), {true, 1, 2, 0}},
        {options.TypeColumnOptions(), {true, 2, 3, 0}},
        {options.DescriptionColumnOptions(), {false, 3, 3, 0}},
    };
    for (const auto& [column, expected] : cases) {
        // Adds the column's class to any failure message, as the expectations in the loop look
        // alike for all four columns.
        SCOPED_TRACE(column->ClassName().toStdString());
        EXPECT_EQ(column->Visible(), expected.Visible);
        EXPECT_EQ(column->DrawOrder(), expected.DrawOrder);
        EXPECT_EQ(column->Margin(), expected.Margin);
        EXPECT_EQ(column->Width(), expected.Width);
    }
    // An invalid QColor means that no colour is set: the name column starts without one, while the
    // type column starts with its own.
    EXPECT_FALSE(options.NameColumnOptions()->FontColor().isValid());
    EXPECT_EQ(options.NameColumnOptions()->PKFontStyle(), TqvFontStyles(fsBold));
    EXPECT_TRUE(options.TypeColumnOptions()->FontColor().isValid());
    EXPECT_TRUE(options.DescriptionColumnOptions()->ShowLongDescription());
    EXPECT_TRUE(options.KeyFieldsFirst());
    EXPECT_EQ(options.CollapseExpandButtonLocation(), alBottom);
    // Follows draw orders 0 to 3. The description column is listed although it starts hidden, so
    // the list is not filtered by visibility.
    EXPECT_EQ(options.OrderColumnsList(),
              (QList<TqvFieldsListBaseColumnOptions*>{
                  options.MarkColumnOptions(), options.NameColumnOptions(),
                  options.TypeColumnOptions(), options.DescriptionColumnOptions()}));
}

// A column's change reaches the fields-list options, which re-sort their columns
// before their listeners hear of it.
TEST(FieldsListOptionsTest, ColumnChangesReorderTheColumnsOnce) {
    TqvFieldsListOptions options;
    UpdateCounter counter(options);
    // The outer bracket holds the notification back until EndUpdate, which merges the changes of
    // two columns into one.
    options.BeginUpdate();
    // Draw orders start as mark 0, name 1, type 2, description 3. Type moves to 0 and mark to 2,
    // which sorts to type, name, mark, description.
    options.TypeColumnOptions()->SetDrawOrder(0);
    options.MarkColumnOptions()->SetDrawOrder(2);
    options.EndUpdate();
    EXPECT_EQ(counter.Count, 1);
    EXPECT_EQ(options.OrderColumnsList(),
              (QList<TqvFieldsListBaseColumnOptions*>{
                  options.TypeColumnOptions(), options.NameColumnOptions(),
                  options.MarkColumnOptions(), options.DescriptionColumnOptions()}));

    // Negative draw orders are accepted and sort before 0. Made outside a bracket, this change is
    // announced at once and brings the count to 2.
    options.DescriptionColumnOptions()->SetDrawOrder(-1);
    EXPECT_EQ(counter.Count, 2);
    EXPECT_EQ(options.OrderColumnsList().first(), options.DescriptionColumnOptions());
    options.DescriptionColumnOptions()->SetDrawOrder(-1);
    EXPECT_EQ(counter.Count, 2) << "an unchanged value tells nobody";
}

TEST(FieldsListOptionsTest, TheCollapseButtonSitsOnlyAtTheTopOrBottom) {
    TqvFieldsListOptions options;
    UpdateCounter counter(options);
    for (TqvAlign refused : {alLeft, alRight, alClient, alNone}) {
        try {
            options.SetCollapseExpandButtonLocation(refused);
            // Reached only when the setter did not throw. FAIL also returns from the test, so the
            // values after this one are not tried.
            FAIL() << refused;
        } catch (const EqvException& E) {
            EXPECT_EQ(E.Message(), "TqvFieldsListOptions.CollapseExpandButtonLocation: the only "
                                   "valid values are alTop and alBottom");
        }
        // The refused value must not have been stored before the exception was raised.
        EXPECT_EQ(options.CollapseExpandButtonLocation(), alBottom);
    }
    EXPECT_EQ(counter.Count, 0);
    options.SetCollapseExpandButtonLocation(alTop);
    EXPECT_EQ(options.CollapseExpandButtonLocation(), alTop);
    EXPECT_EQ(counter.Count, 1);
}

TEST(FieldsListOptionsTest, SortValuesForTheModel) {
    TqvFieldsListOptions options;
    options.SetSortType(flsDescription);
    options.DescriptionColumnOptions()->SetShowLongDescription(false);
    // Gathers values from two places: the sort type and the key-fields flag come from the list
    // options, the long-description flag from the description column. KeyFieldsFirst was not
    // touched and shows its default of true.
    const TqvFieldsListSortOptions sort = options.SortOptions();
    EXPECT_EQ(sort.SortType, flsDescription);
    EXPECT_TRUE(sort.KeyFieldsFirst);
    EXPECT_FALSE(sort.ShowLongDescription);
}

TEST(DatasourceOptionsTest, MaxTableHeightIsNeverNegative) {
    const struct {
        // Written goes into the setter and Read is expected back: -5 and -1 come out as 0, while 0
        // and above pass unchanged.
        int Written;
        int Read;
    } cases[] = {{-5, 0}, {-1, 0}, {0, 0}, {1, 1}, {250, 250}};
    for (const auto& c : cases) {
        TqvDatasourceOptions options;
        // Starting from 77 shows that the second write took effect. If a negative value were
        // simply ignored, 77 would remain and the expected 0 would not be met.
        options.SetMaxTableHeight(77);
        options.SetMaxTableHeight(c.Written);
        EXPECT_EQ(options.MaxTableHeight(), c.Read) << c.Written;
    }
}

TEST(SelectListOptionsTest, AssignKeepsNullOrderingAndImages) {
    TqvSelectListOptions source;
    TqvSelectListOptions dest;
    // Taken before Assign as a value; QImage shares its data implicitly, so this copy keeps the
    // old picture whatever happens to the option later.
    const QImage ownUp = dest.ToolbarImageUp();
    // Has the same size as the built-in strip, so the comparison below depends on the pixels and
    // not on the dimensions.
    QImage image(22, 11, QImage::Format_ARGB32);
    image.fill(Qt::red);
    source.SetShowNullOrderingInSortTypeColumn(true);
    source.SetToolbarImageUp(image);
    dest.Assign(&source);
    // The source was set to true, but Assign leaves this property out and the destination keeps
    // its false.
    EXPECT_FALSE(dest.ShowNullOrderingInSortTypeColumn());
    EXPECT_EQ(dest.ToolbarImageUp(), ownUp) << "images are not copied";
    // The default width depends on the screen's resolution, so the expected value is scaled the
    // same way instead of being a bare 100.
    EXPECT_EQ(dest.ExpressionColumnWidth(), ScaleByScreenDPI(100));
    EXPECT_TRUE(dest.CreateColumnAliasesForUnnamedColumns());
    EXPECT_EQ(dest.UseCustomExpressionBuilder, qvColumnExpressions | qvColumnConditions);
}

// The toolbar starts with the pack's pictures: strips of a normal and a disabled glyph for
// the row buttons, one narrow glyph for each look of the show button.
TEST(SelectListOptionsTest, ToolbarImagesStartAsThePacksPictures) {
    const TqvSelectListOptions options;
    // Taking these addresses relies on the accessors returning references to images stored in the
    // options, not temporaries.
    for (const QImage* strip : {&options.ToolbarImageUp(), &options.ToolbarImageDown(),
                                &options.ToolbarImageInsert(), &options.ToolbarImageDelete()})
        EXPECT_EQ(strip->size(), QSize(22, 11));
    EXPECT_EQ(options.ToolbarImageCollapse().size(), QSize(4, 14));
    EXPECT_EQ(options.ToolbarImageExpand().size(), QSize(4, 14));
    // Both glyphs measure 4 by 14, so only their content can tell them apart.
    EXPECT_NE(options.ToolbarImageCollapse(), options.ToolbarImageExpand());
}

// An option's image list is only referred to: destroying the list clears the option
// and tells its listeners; a list replaced earlier no longer matters.
TEST(ImageListOptionsTest, DestroyedListsAreForgotten) {
    TqvMetadataTreeOptions tree;
    TqvAddObjectFormOptions addObject;
    auto first = std::make_unique<TqvImageList>();
    auto second = std::make_unique<TqvImageList>();
    // After these four calls the tree refers to the second list alone, while the add-object
    // options use the first for small images and the second for large ones.
    tree.SetImageList(first.get());
    addObject.SetImageListSmall(first.get());
    addObject.SetImageListLarge(second.get());
    tree.SetImageList(second.get());
    // Attached once the lists are in place, so both counts start at 0 and rise only through the
    // destruction below.
    UpdateCounter treeCounter(tree);
    UpdateCounter addObjectCounter(addObject);

    // The tree gave this list up earlier and must hear nothing; the add-object options still use
    // it and are told once.
    first.reset();
    EXPECT_EQ(tree.ImageList(), second.get());
    EXPECT_EQ(treeCounter.Count, 0);
    EXPECT_EQ(addObject.ImageListSmall(), nullptr);
    EXPECT_EQ(addObjectCounter.Count, 1);

    // Both objects refer to this list, so each gets one more notification: the tree goes from 0 to
    // 1, the add-object options from 1 to 2.
    second.reset();
    EXPECT_EQ(tree.ImageList(), nullptr);
    EXPECT_EQ(addObject.ImageListLarge(), nullptr);
    EXPECT_EQ(treeCounter.Count, 1);
    EXPECT_EQ(addObjectCounter.Count, 2);
}

TEST(AddObjectFormOptionsTest, DefaultsAndLimits) {
    TqvAddObjectFormOptions options;
    // The options start their constraints at 430, whereas a constraints object created on its own
    // starts with a minimum width of 294, as checked at the end of this test.
    EXPECT_EQ(options.Constraints()->MinWidth(), 430);
    EXPECT_EQ(options.Constraints()->MinHeight(), 430);
    EXPECT_EQ(options.Width(), 294);
    EXPECT_EQ(options.Height(), 342);
    EXPECT_EQ(options.Position(), poMainFormCenter);
    EXPECT_EQ(options.ListViewStyle(), vsList);
    const TqvDatasourceImageIndexes none = options.DatasourceImageIndexes();
    // An image index of -1 stands for no image.
    EXPECT_EQ(none.Tables, -1);
    options.SetImageIndexViews(3);
    EXPECT_EQ(options.DatasourceImageIndexes().Views, 3);

    QWidget dialog;
    options.Constraints()->ApplyTo(&dialog);
    EXPECT_EQ(dialog.minimumSize(), QSize(430, 430));
    // An unset maximum must leave the widget at QWIDGETSIZE_MAX, Qt's value for no limit; passing
    // a 0 through would squeeze the dialog to nothing.
    EXPECT_EQ(dialog.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    TqvAddObjectSizeConstraints limits;
    EXPECT_EQ(limits.MinWidth(), 294);
    // Unlike the maximum table height, a negative limit is refused with an exception and not
    // raised to 0; the earlier value stays.
    EXPECT_THROW(limits.SetMaxHeight(-1), EqvConvertError);
    EXPECT_EQ(limits.MaxHeight(), 0);
}

} // namespace
