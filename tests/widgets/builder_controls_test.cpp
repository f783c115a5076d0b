/*
 * Drives a real query builder widget through its public calls and simulated mouse input, and
 * checks the controls it builds around the query model: side trees, splitters, tabs, union pages,
 * popup menu and drop handling. The base fixture owns the syntax provider and the builder but
 * leaves the builder unshown, and tests on it call Show() because the controls need a window. The
 * derived fixture shows the builder in SetUp and connects a listener that counts activations and
 * can refuse them. Several tests then set SQL text and compare the tabs and pages with the
 * resulting sub-queries. Controls are deleted late, so checks for vanished ones flush pending
 * events first.
 */
#include "dialects/universal/universal_syntax_provider.h"
#include "model/query.h"
#include "model/query_builder_editing.h"
#include "model/sub_queries_list.h"
#include "model/union_sub_query.h"
#include "widgets/base/tree_view_base.h"
#include "widgets/builder/builder_controls.h"
#include "widgets/builder/page_control.h"
#include "widgets/builder/query_tab_sheet.h"
#include "widgets/builder/side_panel.h"
#include "widgets/builder/splitter.h"
#include "widgets/builder/union_sub_query_tab_sheet.h"
#include "widgets/design/design_pane.h"
#include "widgets/options/tree_options.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_menu.h"
#include "widgets/support/screenshots.h"
#include "widgets/trees/metadata_tree.h"
#include "widgets/trees/query_structure_tree.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A component shown as a window of its own, on the universal dialect.
class BuilderControlsTest : public ::testing::Test {
protected:
    // Nothing is shown here, so a test can still look at the state before the controls exist.
    BuilderControlsTest() {
        fBuilder.SetSyntaxProvider(&fProvider);
        // The pixel arithmetic in the tests relies on a width that holds both 150-pixel side
        // panels and leaves room for the pages.
        fBuilder.resize(720, 420);
    }

    // A failed ASSERT leaves only this function, not the calling test. The ASSERT macros also
    // require the function to return void.
    void Show() {
        fBuilder.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fBuilder));
    }

    // Null once the controls are destroyed, so helpers that go through it, such as TabCaptions(),
    // need existing controls.
    TqvQueryBuilderPageControl* Pages() { return fBuilder.Pages(); }
    // The side panel that holds a tree, and the geometry of a control in the component.
    static QWidget* SidePanelOf(QWidget* ATree) { return ATree->parentWidget()->parentWidget(); }
    // mapTo() requires the widget to be a descendant of the builder. Remember that QRect::right()
    // is left + width - 1, hence the ones added and subtracted in the comparisons.
    QRect InBuilder(const QWidget* AWidget) {
        return QRect(AWidget->mapTo(&fBuilder, QPoint(0, 0)), AWidget->size());
    }
    QStringList TabCaptions() {
        QStringList captions;
        for (int i = 0; i < Pages()->count(); ++i)
            captions.append(Pages()->tabText(i));
        return captions;
    }
    // Gives null when the part has no page or one of another type, so callers assert on the result
    // before they use it. The part itself must not be null.
    static TqvUnionSubQueryTabSheet* PageOf(TqvUnionSubQuery* APart) {
        return qobject_cast<TqvUnionSubQueryTabSheet*>(APart->UnionPage());
    }
    TqvSubQuery* SubQuery(int AIndex) { return fBuilder.SubQueries().GetItem(AIndex); }

    // Declared before the builder, which is given its address: members are destroyed in reverse
    // order, so the provider outlives the builder.
    TqvUniversalSyntaxProvider fProvider;
    TqvQueryBuilder fBuilder;
};

TEST_F(BuilderControlsTest, TheControlsComeWithTheFirstShowing) {
    int before = 0;
    int after = 0;
    struct Counter {
        int* Count;
        void Count1(TqvObject*) { ++*Count; }
    } beforeCounter{&before}, afterCounter{&after};
    fBuilder.OnBeforeCreateControls = TNotifyEvent(&beforeCounter, &Counter::Count1);
    fBuilder.OnAfterCreateControls = TNotifyEvent(&afterCounter, &Counter::Count1);
    // Without a window this call has to leave everything unmade. The counts checked after Show()
    // also cover it: an announcement here plus one from the showing would give 2.
    fBuilder.CreateControls();
    EXPECT_FALSE(fBuilder.IsControlsCreated()) << "no window yet";
    EXPECT_EQ(fBuilder.StructureTree(), nullptr);
    EXPECT_EQ(fBuilder.MetadataTree(), nullptr);
    Show();
    EXPECT_TRUE(fBuilder.IsControlsCreated());
    ASSERT_NE(fBuilder.StructureTree(), nullptr);
    ASSERT_NE(fBuilder.MetadataTree(), nullptr);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("Main")});

    // Structure side left, schema side right, the pages between them.
    const QRect structure = InBuilder(SidePanelOf(fBuilder.StructureTree()));
    // With a builder 720 wide, the schema panel covers x 570 to 719.
    const QRect schema = InBuilder(SidePanelOf(fBuilder.MetadataTree()));
    const QRect pages = InBuilder(Pages());
    EXPECT_EQ(structure.left(), 0);
    EXPECT_EQ(structure.width(), 150);
    EXPECT_EQ(schema.right(), fBuilder.width() - 1);
    EXPECT_EQ(schema.width(), 150);
    // The structure panel covers x 0 to 149, so the pages start at 149 + 1 + 3 = 153. On the other
    // side they end at 570 - 1 - 3 = 566, which makes them 414 wide.
    EXPECT_EQ(pages.left(), structure.right() + 1 + 3) << "after the 3-pixel splitter";
    EXPECT_EQ(pages.right(), schema.left() - 1 - 3);

    // Destroying the controls leaves the window itself in place, which is why the next
    // CreateControls() works at once, unlike the first call in this test.
    fBuilder.DestroyControls();
    EXPECT_FALSE(fBuilder.IsControlsCreated());
    EXPECT_EQ(fBuilder.StructureTree(), nullptr);
    EXPECT_EQ(fBuilder.Pages(), nullptr);
    fBuilder.CreateControls();
    EXPECT_TRUE(fBuilder.IsControlsCreated()) << "made again while the window exists";
    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("Main")});
    // The counters are locals of this test while the builder belongs to the fixture and is
    // destroyed later, so the events must not keep pointing at them.
    fBuilder.OnBeforeCreateControls = TNotifyEvent();
    fBuilder.OnAfterCreateControls = TNotifyEvent();
}

TEST_F(BuilderControlsTest, TreeOptionsShowHideAndSizeTheSidePanels) {
    Show();
    QWidget* structure = SidePanelOf(fBuilder.StructureTree());
    QWidget* schema = SidePanelOf(fBuilder.MetadataTree());
    // Taken while both trees show, as the base for the later widths: 414 pixels in a builder 720
    // wide.
    const int pagesWidth = Pages()->width();

    fBuilder.TreeOptions()->SetTreeVisible(false);
    EXPECT_TRUE(structure->isHidden());
    EXPECT_EQ(InBuilder(Pages()).left(), 0) << "the pages fill the space";
    // The splitter goes together with its panel, so the pages gain both widths: 414 + 150 + 3 =
    // 567.
    EXPECT_EQ(Pages()->width(), pagesWidth + 150 + 3);
    fBuilder.TreeOptions()->SetTreeVisible(true);
    EXPECT_FALSE(structure->isHidden());
    EXPECT_EQ(Pages()->width(), pagesWidth);

    // Width 0 and invisibility are separate states: here the panel is squeezed to nothing but not
    // hidden, so setting a width is enough to bring it back.
    fBuilder.TreeOptionsMetadata()->SetTreeWidth(0);
    EXPECT_EQ(schema->width(), 0) << "the schema splitter is closed";
    EXPECT_FALSE(schema->isHidden());
    fBuilder.TreeOptionsMetadata()->SetTreeWidth(200);
    EXPECT_EQ(schema->width(), 200);
    EXPECT_EQ(InBuilder(schema).right(), fBuilder.width() - 1);

    // The panels keep their widths when they change sides, so the schema panel is now the
    // 200-pixel one at the left. The last two checks therefore compare only the order, not exact
    // positions.
    fBuilder.SetSwapSidePanels(true);
    EXPECT_EQ(InBuilder(schema).left(), 0) << "the schema tree goes left of the pages";
    EXPECT_EQ(InBuilder(structure).right(), fBuilder.width() - 1);
    EXPECT_LT(InBuilder(schema).right(), InBuilder(Pages()).left());
    EXPECT_GT(InBuilder(structure).left(), InBuilder(Pages()).right());
}

// The user drags the structure splitter: the options take the width without announcing
// a change.
TEST_F(BuilderControlsTest, DraggingASideSplitterStoresTheTreeWidth) {
    Show();
    int changes = 0;
    struct Counter {
        int* Count;
        void Changed(TqvObject*) { ++*Count; }
    } counter{&changes};
    fBuilder.TreeOptions()->OnUpdated().AddHandler(TNotifyEvent(&counter, &Counter::Changed));
    QWidget* structure = SidePanelOf(fBuilder.StructureTree());
    TqvSplitter* splitter = nullptr;
    // The search is limited to direct children, which leaves out splitters nested deeper, such as
    // those of the union pages. The right one is then recognised by the panel it controls.
    for (auto* candidate : fBuilder.findChildren<TqvSplitter*>(Qt::FindDirectChildrenOnly))
        if (candidate->Control() == structure)
            splitter = candidate;
    ASSERT_NE(splitter, nullptr);
    // The splitter is 3 pixels wide, so x = 1 is its middle column.
    const QPoint grip(1, splitter->height() / 2);
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(splitter, grip + QPoint(40, 0));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 0));
    // The panel starts at 150 and the mouse moves 40 to the right, so both the panel and the
    // stored option must read 190.
    EXPECT_EQ(structure->width(), 190);
    EXPECT_EQ(fBuilder.TreeOptions()->TreeWidth(), 190);
    EXPECT_EQ(changes, 0);
    // The options live longer than the local counter, so the handler has to go before the test
    // ends. It is identified by an equal event value built from the same object and method.
    fBuilder.TreeOptions()->OnUpdated().RemoveHandler(TNotifyEvent(&counter, &Counter::Changed));
}

TEST_F(BuilderControlsTest, BorderStylesFrameTheTreePanelsAndUnionPages) {
    Show();
    // The tree sits in an inner panel, which in turn sits in the side panel that SidePanelOf()
    // returns; the border styles apply to the inner one. The static_cast does no check, so this
    // line depends on that nesting.
    auto* inner = static_cast<TqvPanel*>(fBuilder.StructureTree()->parentWidget());
    TqvUnionSubQueryTabSheet* page = PageOf(fBuilder.Query()->ActiveUnionSubquery());
    ASSERT_NE(page, nullptr);
    const QColor navy(0, 0, 0x80);
    fBuilder.SetBorderStyle(qbbsUltraFlat);
    // One style setting has to reach the tree panel as well as both halves of the union page.
    for (TqvPanel* panel : {inner, page->TopPanel(), page->BottomPanel()}) {
        EXPECT_EQ(panel->BorderWidth(), 1);
        EXPECT_EQ(panel->contentsMargins(), QMargins(1, 1, 1, 1));
        EXPECT_EQ(panel->Color(), navy);
    }
    // The tree fills the panel except for the one-pixel border on every side.
    EXPECT_EQ(fBuilder.StructureTree()->geometry(), inner->rect().adjusted(1, 1, -1, -1));
    qvSaveScreenshot(fBuilder, QStringLiteral("builder_border_ultra_flat"));
    fBuilder.SetBorderStyle(qbbsFlat);
    EXPECT_EQ(inner->BevelInner(), TqvPanel::bvLowered);
    EXPECT_EQ(inner->contentsMargins(), QMargins(1, 1, 1, 1));
    // The styles are applied in sequence to the same panel, so this also shows that the navy of
    // the previous style does not linger.
    EXPECT_NE(inner->Color(), navy);
    qvSaveScreenshot(fBuilder, QStringLiteral("builder_border_flat"));
    fBuilder.SetBorderStyle(qbbsNone);
    // Equal rectangles mean that neither a frame nor margins from the flat style are left.
    EXPECT_EQ(inner->contentsRect(), inner->rect());
    fBuilder.SetBorderStyle(qbbs3D);
    EXPECT_EQ(inner->PanelBorderStyle(), TqvPanel::bsSingle);
    EXPECT_GT(inner->frameWidth(), 0);
}

// The tree margins line the side panels up with the pages inside the page control's
// border; the side towards the splitter has no margin.
TEST_F(BuilderControlsTest, SidePanelsLineUpWithThePages) {
    Show();
    auto* side = static_cast<TqvPanel*>(SidePanelOf(fBuilder.StructureTree()));
    const int pageBorder = Pages()->GetBorderWidth();
    // QMargins takes left, top, right, bottom. The zero is the right side, where the splitter of
    // the structure panel lies.
    EXPECT_EQ(side->contentsMargins(), QMargins(pageBorder, pageBorder, 0, pageBorder));
    fBuilder.SetBorderWidth(2);
    // The builder's border adds to the page control's own border instead of replacing it, and the
    // splitter side stays at 0.
    EXPECT_EQ(side->contentsMargins(), QMargins(pageBorder + 2, pageBorder + 2, 0, pageBorder + 2));
    TqvUnionSubQueryTabSheet* page = PageOf(fBuilder.Query()->ActiveUnionSubquery());
    EXPECT_EQ(page->contentsMargins(), QMargins(0, 2, 0, 2))
        << "no border towards the visible trees";
    fBuilder.TreeOptions()->SetTreeVisible(false);
    // Only the left border appears, because the structure tree has gone while the schema tree
    // still stands on the right.
    EXPECT_EQ(page->contentsMargins(), QMargins(2, 2, 0, 2));
}

// One tab per sub-query, captioned by the sub-query's role, in the order the sub-queries
// were made; each tab shows its own union page.
TEST_F(BuilderControlsTest, EverySubQueryGetsATab) {
    Show();
    fBuilder.SetSyncSql(QStringLiteral("select a.x, (select max(c.y) from c) as m from a "
                                       "inner join (select b.k from b) d on d.k = a.x"));
    ASSERT_EQ(fBuilder.SubQueries().Count(), 3);
    // The derived table d comes before m although m stands earlier in the text: the order is that
    // of the model, not of the SQL. The captions are the aliases from the statement.
    EXPECT_EQ(TabCaptions(),
              (QStringList{QStringLiteral("Main"), QStringLiteral("d"), QStringLiteral("m")}));
    for (int i = 0; i < fBuilder.SubQueries().Count(); ++i) {
        TqvSubQuery* subQuery = SubQuery(i);
        // Names the sub-query in the failure messages, since the same checks run for all three.
        SCOPED_TRACE(subQuery->Caption().toStdString());
        auto* sheet = qobject_cast<TqvQueryTabSheet*>(subQuery->QueryPage());
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->Query(), subQuery);
        TqvUnionSubQueryTabSheet* page = PageOf(subQuery->ActiveUnionSubquery());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->parentWidget(), sheet);
        // isHidden() asks only whether the page itself was hidden. isVisible() would fail for
        // pages on tabs that are not in front.
        EXPECT_FALSE(page->isHidden());
    }
    EXPECT_EQ(Pages()->ActiveSheet()->Query(), fBuilder.Query());

    fBuilder.SetActiveSubQuery(SubQuery(2));
    EXPECT_EQ(Pages()->ActiveSheet()->Query(), SubQuery(2));
    // Lets pending layout and paint events run, so the screenshot shows the newly chosen tab.
    QTest::qWait(0);
    qvSaveScreenshot(fBuilder, QStringLiteral("builder_sub_query_tab"));

    fBuilder.SetSyncSql(QStringLiteral("select x from a"));
    // Sub-query m was active and no longer exists after the new text, so the activation has to
    // fall back to the main query.
    EXPECT_EQ(fBuilder.ActiveSubQuery(), fBuilder.Query());
    EXPECT_EQ(TabCaptions(), QStringList{QStringLiteral("Main")});
    // A QPointer becomes null when its widget is destroyed, so the old page can be tested without
    // touching freed memory.
    QPointer<QWidget> oldPage = PageOf(fBuilder.Query()->ActiveUnionSubquery());
    fBuilder.SetSyncSql(QStringLiteral("select y from b"));
    QTest::qWait(0);
    EXPECT_TRUE(oldPage.isNull()) << "the old model's controls go after the event";
}

// The pages of a union's parts lie on top of each other; only the active part's shows.
TEST_F(BuilderControlsTest, AUnionShowsThePageOfItsActivePart) {
    Show();
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a union select b.x, b.z from b"));
    const QList<TqvUnionSubQuery*> parts = fBuilder.GetUnionSubQueriesList();
    ASSERT_EQ(parts.size(), 2);
    TqvUnionSubQueryTabSheet* first = PageOf(parts[0]);
    TqvUnionSubQueryTabSheet* second = PageOf(parts[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A common parent is what allows the two pages to lie on top of each other.
    EXPECT_EQ(first->parentWidget(), second->parentWidget());
    EXPECT_EQ(fBuilder.Query()->ActiveUnionSubquery(), parts[0]);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    // The columns grid starts with a share of 0.3 of the page height, cut down to whole pixels: a
    // page 331 high would give a grid of 99.
    EXPECT_EQ(first->BottomPanel()->height(), int(first->height() * 0.3));
    qvSaveScreenshot(fBuilder, QStringLiteral("builder_union_of_two_parts"));

    // Activating a part through the model, with no call to a control, must be enough to switch the
    // pages.
    fBuilder.Query()->SetActiveUnionSubquery(parts[1]);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->geometry(), first->geometry());
    // The ratio goes to the page of the active part, which is now the second; the first page keeps
    // 0.3.
    fBuilder.SetColumnsPaneRatio(0.5);
    EXPECT_EQ(second->BottomPanel()->height(), second->height() / 2);
    EXPECT_DOUBLE_EQ(fBuilder.ColumnsPaneRatio(), 0.5);
    EXPECT_DOUBLE_EQ(first->Ratio(), 0.3) << "each part keeps its own share";
    fBuilder.SetColumnsPaneHeight(0);
    EXPECT_FALSE(fBuilder.ColumnsPaneVisible()) << "a closed grid records no wish for one";
    // Unlike the ratio, visibility applies to the pages of both parts, including the inactive one.
    // The splitter goes with the grid, as it would have nothing to divide.
    fBuilder.SetColumnsPaneVisible(false);
    for (TqvUnionSubQueryTabSheet* page : {first, second}) {
        EXPECT_TRUE(page->BottomPanel()->isHidden());
        EXPECT_TRUE(page->Splitter()->isHidden());
    }
    fBuilder.SetColumnsPaneVisible(true);
    EXPECT_FALSE(first->Splitter()->isHidden());
}

// Counts the host events of the activation and answers the changing question.
struct ActivationListener {
    // The answer given to the builder. Assigning a fresh ActivationListener sets it back to true
    // and the counters to 0.
    bool Allow = true;
    int Changing = 0;
    int ChangingEvents = 0;
    int Changed = 0;
    // Counts the question before answering, so a refused activation is counted too.
    void AskChanging(TqvObject*, TqvSubQuery*, bool& AAllow) {
        ++Changing;
        AAllow = Allow;
    }
    // This notification has no way to refuse; it is counted apart from the question so a test can
    // show that it fires even when the host says no.
    void ChangingEvent(TqvObject*) { ++ChangingEvents; }
    void ChangedHandler(TqvObject*, TqvSubQuery*) { ++Changed; }
};

// Adds a shown builder and a connected listener to the base fixture, for tests that work with
// tabs, menus and the site interface.
class BuilderTabsTest : public BuilderControlsTest {
protected:
    void SetUp() override {
        // Must come first: the tests of this fixture use the controls without calling Show()
        // themselves.
        Show();
        fBuilder.OnActiveSubQueryChanging =
            TqvSubQueryChangingEvent(&fListener, &ActivationListener::AskChanging);
        fBuilder.OnActiveSubQueryChanged =
            TqvSubQueryChangedEvent(&fListener, &ActivationListener::ChangedHandler);
        // This event keeps a list of handlers, so the listener is added here and taken out again
        // in TearDown(). The two events above are single slots that are simply assigned.
        fBuilder.OnActiveSubQueryChangingEvent().AddHandler(
            TNotifyEvent(&fListener, &ActivationListener::ChangingEvent));
    }
    // The listener is a member of the derived fixture and is destroyed before the builder in the
    // base, so its entry has to leave the handler list first.
    void TearDown() override {
        fBuilder.OnActiveSubQueryChangingEvent().RemoveHandler(
            TNotifyEvent(&fListener, &ActivationListener::ChangingEvent));
    }

    // Returns the first match in model order, or null if no caption fits.
    TqvSubQuery* SubQueryNamed(const QString& ACaption) {
        for (int i = 0; i < fBuilder.SubQueries().Count(); ++i)
            if (SubQuery(i)->Caption() == ACaption)
                return SubQuery(i);
        return nullptr;
    }
    // The point is in the coordinates of the tab bar, so clicks that use it must be sent to the
    // tab bar and not to the page control.
    QPoint TabCenter(int AIndex) { return Pages()->tabBar()->tabRect(AIndex).center(); }
    QMenu* PopupMenu() { return qobject_cast<QMenu*>(fBuilder.Site()->PopupMenu()); }

    ActivationListener fListener;
};

// A click on a tab makes its sub-query active, unless the host refuses; then the old tab
// comes back, and the changing event has fired all the same.
TEST_F(BuilderTabsTest, ClickingATabActivatesItsSubQueryUnlessTheHostRefuses) {
    fBuilder.SetSyncSql(QStringLiteral("select d.k from (select b.k from b) d"));
    ASSERT_EQ(TabCaptions(), (QStringList{QStringLiteral("Main"), QStringLiteral("d")}));
    // Setting the SQL may itself have activated sub-queries; starting from zero makes the counts
    // below belong to the click alone.
    fListener = ActivationListener();
    QTest::mouseClick(Pages()->tabBar(), Qt::LeftButton, Qt::NoModifier, TabCenter(1));
    EXPECT_EQ(fBuilder.ActiveSubQuery(), SubQueryNamed(QStringLiteral("d")));
    EXPECT_EQ(fListener.Changing, 1);
    EXPECT_EQ(fListener.Changed, 1);

    fListener = ActivationListener();
    fListener.Allow = false;
    QTest::mouseClick(Pages()->tabBar(), Qt::LeftButton, Qt::NoModifier, TabCenter(0));
    EXPECT_EQ(fBuilder.ActiveSubQuery(), SubQueryNamed(QStringLiteral("d")));
    // The tab bar may already have switched on the click, so keeping the model unchanged is not
    // enough: the visible tab has to match it again.
    EXPECT_EQ(Pages()->currentIndex(), 1) << "the refused tab click is undone";
    EXPECT_EQ(fListener.ChangingEvents, 1);
    EXPECT_EQ(fListener.Changed, 0);

    fListener = ActivationListener();
    // Goes through the same activation call with the sub-query that is already active, which has
    // to end before the host is asked.
    fBuilder.SetActiveSubQuery(fBuilder.ActiveSubQuery());
    EXPECT_EQ(fListener.Changing, 0) << "activating the active one asks nothing";
}

// With the tabs filtered by the active sub-query: its chain from the root, then what
// lies inside it; the other tabs go.
TEST_F(BuilderTabsTest, FilteredTabsShowTheActiveSubQuerysChainAndInside) {
    // Builds the chain Main, d1, d2, d3, each inside the one before, and beside d1 a separate
    // sub-query named other: five in all.
    fBuilder.SetSyncSql(
        QStringLiteral("select * from (select * from (select * from (select t.x from t) d3) "
                       "d2) d1, (select u.y from u) other"));
    ASSERT_EQ(fBuilder.SubQueries().Count(), 5);
    fBuilder.SetActiveSubQuery(SubQueryNamed(QStringLiteral("d2")));
    fBuilder.SetFilterTabsByActiveQueryPart(qvqpSubQuery);
    // For d2 the chain from the root is Main, d1, d2, and d3 lies inside it. The sub-query named
    // other is on neither side, so it gets no tab.
    EXPECT_EQ(TabCaptions(), (QStringList{QStringLiteral("Main"), QStringLiteral("d1"),
                                          QStringLiteral("d2"), QStringLiteral("d3")}));
    EXPECT_EQ(Pages()->ActiveSheet()->Query(), SubQueryNamed(QStringLiteral("d2")));
    // A filtered sub-query has no controls at all, rather than a hidden tab.
    EXPECT_FALSE(SubQueryNamed(QStringLiteral("other"))->ControlsCreated());

    // A sub-query without a tab can still be activated from code. The filter then follows it: its
    // chain is Main and itself, with nothing inside.
    fBuilder.SetActiveSubQuery(SubQueryNamed(QStringLiteral("other")));
    EXPECT_EQ(TabCaptions(), (QStringList{QStringLiteral("Main"), QStringLiteral("other")}));
    fBuilder.SetFilterTabsByActiveQueryPart(qvqpQuery);
    EXPECT_EQ(Pages()->count(), 5) << "every sub-query has its tab again";
    EXPECT_EQ(Pages()->ActiveSheet()->Query(), SubQueryNamed(QStringLiteral("other")));
}

TEST_F(BuilderTabsTest, ARightClickOnATabShowsItsSubQuerysMenu) {
    fBuilder.SetSyncSql(QStringLiteral("select d.k from (select b.k from b) d"));
    QTabBar* tabs = Pages()->tabBar();
    // Five pixels from the right edge of the page control, at half the height of the tab strip.
    // The assertion below makes sure that the tabs do not reach that far.
    const QPoint empty(Pages()->width() - 5, tabs->height() / 2);
    ASSERT_LT(Pages()->IndexOfTabAt(empty.x(), empty.y()), 0);
    // Sent to the page control itself, because the point is in its coordinates and may lie beyond
    // the tab bar.
    QTest::mouseClick(Pages(), Qt::RightButton, Qt::NoModifier, empty);
    EXPECT_FALSE(PopupMenu()->isVisible()) << "no menu over the empty strip";
    QTest::mouseClick(tabs, Qt::RightButton, Qt::NoModifier, TabCenter(1));
    EXPECT_TRUE(PopupMenu()->isVisible());
    EXPECT_FALSE(PopupMenu()->actions().isEmpty());
    PopupMenu()->hide();

    // Clearing the menu takes the items of its sub-menus with it.
    IqvQueryBuilderSite* site = fBuilder.Site();
    IqvMenuItem* parent =
        site->AddPopupMenuItem(nullptr, QStringLiteral("Parent"), TqvMenuClickEvent(), {}, nullptr);
    // An item added under another one needs a sub-menu, so clearing has both nested items and
    // nested menus to remove.
    site->AddPopupMenuItem(parent, QStringLiteral("Child"), TqvMenuClickEvent(), {}, nullptr);
    site->ClearPopupMenu();
    // Objects released with deleteLater() exist until their deferred-delete event is delivered. A
    // null receiver delivers those events for all objects, so the searches below see the final
    // state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PopupMenu()->actions().isEmpty());
    // findChildren() searches all levels by default, so an item left in a nested menu would be
    // found as well.
    EXPECT_TRUE(PopupMenu()->findChildren<TqvMenuItem*>().isEmpty());
    EXPECT_TRUE(PopupMenu()->findChildren<QMenu*>().isEmpty());
}

// A control queued while it is kept survives the passes until it leaves the keep list.
TEST_F(BuilderTabsTest, KeptControlsSurviveTheDestructionPass) {
    IqvQueryBuilderSite* site = fBuilder.Site();
    QPointer<QWidget> kept = new QWidget(&fBuilder);
    QPointer<QWidget> other = new QWidget(&fBuilder);
    site->AddControlToKeep(kept);
    // Being on the keep list does not prevent queuing. The request is stored, and the pass skips
    // the control for as long as it is kept.
    site->ScheduleControlDestroy(kept);
    site->ScheduleControlDestroy(other);
    EXPECT_FALSE(kept.isNull()) << "freed only after the current event";
    // One turn of the event loop runs the pass: the unprotected widget goes, the kept one stays in
    // the queue.
    QTest::qWait(0);
    EXPECT_TRUE(other.isNull());
    EXPECT_FALSE(kept.isNull());
    // Leaving the keep list does not start a pass by itself, so the widget lives on until
    // something else is scheduled.
    site->RemoveControlToKeep(kept);
    QTest::qWait(0);
    EXPECT_FALSE(kept.isNull()) << "no pass ran since";
    // This widget serves only to start another pass, which now also frees the one still waiting
    // from the first request.
    site->ScheduleControlDestroy(new QWidget(&fBuilder));
    QTest::qWait(0);
    EXPECT_TRUE(kept.isNull());
}

// The union navigation bar sits in the chosen corner of the design pane's area that
// stays visible whether or not scroll bars show.
TEST_F(BuilderTabsTest, TheUnionBarSitsInACornerOfTheVisibleDesignArea) {
    auto* sheet = qobject_cast<TqvQueryTabSheet*>(fBuilder.Query()->QueryPage());
    TqvUnionSubQueryTabSheet* page = PageOf(fBuilder.Query()->ActiveUnionSubquery());
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(page, nullptr);
    auto* bar = new QPushButton(QStringLiteral("UNION"));
    sheet->SetUnionNavBar(bar);
    EXPECT_FALSE(bar->isHidden());
    // Read from the page's style, so the expected position holds whatever scroll bar width the
    // platform uses.
    const int extent = page->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The design area is mapped into the sheet's coordinates, which are also those in which the
    // bar's geometry is compared.
    const QRect pane(page->WorkArea()->mapTo(sheet, QPoint(0, 0)), page->WorkArea()->size());
    // The top right corner is the starting position. Only x is shifted, to leave room for a
    // vertical scroll bar: a right edge at 500 with an extent of 16 gives 484.
    EXPECT_EQ(bar->geometry().topRight(), QPoint(pane.right() - extent, pane.top()));
    fBuilder.SetUnionNavBarPos(unbBottomLeft);
    // At the bottom left a horizontal scroll bar could get in the way, so the shift is upwards and
    // x stays at the edge.
    EXPECT_EQ(bar->geometry().bottomLeft(), QPoint(pane.left(), pane.bottom() - extent));
    EXPECT_EQ(bar->size(), bar->sizeHint());
    fBuilder.SetUnionNavBarVisible(false);
    EXPECT_TRUE(bar->isHidden());
}

// A press on one of the component's controls brings the focus into the component, so
// that the controls act on it (they act only while the focus is inside).
TEST(BuilderFocusTest, APressInsideTheComponentTakesTheFocus) {
    // The builder is a child of a host window here, not a window of its own, since the test needs
    // a neighbouring control that can hold the focus outside it.
    QWidget host;
    host.resize(600, 400);
    auto* edit = new QLineEdit(&host);
    edit->setGeometry(0, 0, 100, 20);
    auto* builder = new TqvQueryBuilder(&host);
    builder->setGeometry(0, 30, 600, 370);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Puts the focus outside first, so that the click has something to take over.
    edit->setFocus();
    IqvQueryBuilderEditing& services = *dynamic_cast<IqvQueryBuilderEditing*>(builder->Site());
    EXPECT_FALSE(services.IsActiveControlInside());
    auto* page = qobject_cast<TqvUnionSubQueryTabSheet*>(
        builder->Query()->ActiveUnionSubquery()->UnionPage());
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->GetColumnsPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // focusWidget() of the window names the child that last took the focus, even if the window is
    // not the active one on the desktop.
    EXPECT_EQ(host.focusWidget(), builder) << "a control that takes no focus leaves it there";
    EXPECT_TRUE(services.IsActiveControlInside());
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(host.focusWidget(), edit) << "presses outside are left alone";

    // The design pane takes the focus on from the component.
    auto* pane = qobject_cast<TqvQueryBuilderWorkArea*>(page->WorkArea());
    ASSERT_NE(pane, nullptr);
    // A scrolling widget receives its mouse input through the viewport, yet the focus has to end
    // up on the pane itself.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(host.focusWidget(), pane);
    EXPECT_TRUE(services.IsActiveControlInside());
}

// Drops a design pane does not take go to the host, with the active union part as sender.
TEST_F(BuilderTabsTest, DropsTheDesignPaneLeavesGoToTheHost) {
    // Remembers the last sender and point it was asked about and answers with Accept, so one
    // handler can play both a refusing and an accepting host.
    struct DropListener {
        TqvObject* Sender = nullptr;
        QPoint Point;
        bool Accept = false;
        int Drops = 0;
        void Over(TqvObject* ASender, const QMimeData*, const QPoint& APoint, bool& AAccept) {
            Sender = ASender;
            Point = APoint;
            AAccept = Accept;
        }
        void Drop(TqvObject*, const QMimeData*, const QPoint&) { ++Drops; }
    } drops;
    QMimeData data;
    IqvQueryBuilderSite* site = fBuilder.Site();
    // Asked before the handlers are set, to fix the default answer as no.
    EXPECT_FALSE(site->DoWorkAreaDragOver(&data, QPoint(5, 6))) << "no handler, no drop";
    fBuilder.OnDragOver = TqvWorkAreaDragOverEvent(&drops, &DropListener::Over);
    fBuilder.OnDragDrop = TqvWorkAreaDragDropEvent(&drops, &DropListener::Drop);
    // With a handler present the answer is the host's own: Accept is still false, so the drop is
    // refused, but sender and point have been passed on.
    EXPECT_FALSE(site->DoWorkAreaDragOver(&data, QPoint(5, 6)));
    EXPECT_EQ(drops.Sender, fBuilder.Query()->ActiveUnionSubquery());
    EXPECT_EQ(drops.Point, QPoint(5, 6));
    drops.Accept = true;
    // The same data and point as before; only the host's answer has changed, so the result depends
    // on that alone.
    EXPECT_TRUE(site->DoWorkAreaDragOver(&data, QPoint(5, 6)));
    site->DoWorkAreaDragDrop(&data, QPoint(5, 6));
    EXPECT_EQ(drops.Drops, 1);
}

} // namespace
