/*
 * Drives the select list grid of a live query builder with mouse, keyboard, clipboard and drop
 * events, and compares the result with the generated SQL, the model items and the cell texts. A
 * test usually loads a query through SetSyncSql, acts on cells through the fixture's helpers and
 * reads the query back through Sql(). Grid row 0 is the header, row n shows item n - 1, and one
 * empty item trails the list, so the counts are one above the number of output columns. Column
 * numbers depend on the options and are asked for by kind. Hosts' event handlers and expression
 * editors are locals of a test and are detached before it ends.
 */
#include "dialects/universal/universal_syntax_provider.h"
#include "model/expression_builder_params.h"
#include "model/query.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "qt_print.h"
#include "widgets/grid/expression_editor.h"
#include "widgets/grid/select_list_grid.h"
#include "widgets/grid/select_list_inplace_edit.h"
#include "widgets/grid/select_list_toolbar.h"
#include "widgets/options/select_list_options.h"
#include "widgets/query_builder.h"
#include "widgets/support/screenshots.h"
#include "widgets/support/scripted_dialog_service.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A component on the universal dialect, shown, with the grid of its only union part.
class SelectListGridTest : public ::testing::Test {
protected:
    // The window has to be exposed before the tests start, because the clicks aim at cell
    // rectangles that come from the laid-out grid. The dialog service is shared by the tests of
    // the process, so messages and answers left by an earlier one are dropped here.
    SelectListGridTest() {
        fBuilder.SetSyntaxProvider(&fProvider);
        fBuilder.resize(1100, 520);
        fBuilder.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fBuilder));
        fBuilder.SetColumnsPaneRatio(0.6);
        TScriptedDialogService::Instance().Reset();
    }
    // This body runs before the members are destroyed, so the query is emptied while the builder
    // and its provider both still exist.
    ~SelectListGridTest() override { fBuilder.SetSyncSql(QString()); }

    // Asked for anew on each call instead of being kept, so that a helper works on the current
    // list after SetSyncSql has brought in another query.
    TqvSelectList* List() { return fBuilder.GetUnionSubQueriesList().first()->SelectList(); }
    TqvQueryBuilderSelectListControl* Grid() {
        return qobject_cast<TqvQueryBuilderSelectListControl*>(List()->SelectListControl());
    }
    TqvSelectListOptions& Options() { return *fBuilder.GetSelectListOptions(); }
    // Fixed columns and the grouping style shift the numbers: with two fixed columns the alias is
    // column 4, with one it is column 3. A number kept across such a change has to be asked for
    // again.
    int Column(TqvQueryBuilderSelectListControlColumn AKind) { return Grid()->ColumnNum(AKind); }
    QString Sql() { return fBuilder.GetSyncSql().simplified(); }

    // Starts behind the fixed columns, so the row indicator and the toolbar column do not appear
    // among the captions.
    QStringList Headers() {
        QStringList headers;
        for (int col = Grid()->FixedCols(); col < Grid()->ColCount(); ++col)
            headers.append(Grid()->CellText(col, 0));
        return headers;
    }

    // An empty rectangle means the cell is not in view, and a click at its centre would land
    // somewhere else. The ASSERT leaves this helper but not the calling test, which goes on with a
    // recorded failure.
    void ClickCell(int ACol, int ARow, Qt::KeyboardModifiers AModifiers = {}) {
        const QRect cell = Grid()->CellRect(ACol, ARow);
        ASSERT_FALSE(cell.isEmpty()) << ACol << "," << ARow;
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, AModifiers, cell.center());
    }
    // Gives null while no editor is open, which is why the tests assert on it after F2 before they
    // touch the line edit.
    TqvQueryBuilderSelectListInplaceEdit* Editor() {
        return qobject_cast<TqvQueryBuilderSelectListInplaceEdit*>(Grid()->InplaceEditor());
    }
    // Where keys go: the editor while it is open, else the grid.
    QWidget* KeyTarget() {
        // The cast gives the two branches a common type; a QLineEdit pointer and a grid pointer do
        // not convert to each other.
        return Editor() != nullptr ? static_cast<QWidget*>(Editor()->LineEdit()) : Grid();
    }
    void Type(const QString& AText) {
        // The target is looked up for each character: the first one goes to the grid and opens the
        // editor, and the following ones must go to the editor's line edit. Characters outside
        // Latin-1 cannot be typed this way.
        for (const QChar character : AText)
            QTest::keyClick(KeyTarget(), character.toLatin1());
    }
    // Types the text over the cell and presses Enter.
    void EnterText(int ACol, int ARow, const QString& AText) {
        ClickCell(ACol, ARow);
        Type(AText);
        QTest::keyClick(KeyTarget(), Qt::Key_Return);
    }

    // Declared before the builder, so it is destroyed after it and the builder's pointer to it
    // stays valid to the end.
    TqvUniversalSyntaxProvider fProvider;
    TqvQueryBuilder fBuilder;
};

// The criteria columns of a query that needs no more than the default four. The first holds the
// main criterion, the others its alternatives.
const QStringList kCriteriaHeaders{QStringLiteral("Criteria"), QStringLiteral("Or..."),
                                   QStringLiteral("Or..."), QStringLiteral("Or...")};

TEST_F(SelectListGridTest, AFreshUnionPartShowsTheHeaderAndOneEmptyRow) {
    ASSERT_NE(Grid(), nullptr);
    // The header and the trailing empty row.
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Headers(), QStringList({"Output", "Expression", "Alias", "Sort Type", "Sort Order",
                                      "Aggregate", "Grouping"}) +
                             kCriteriaHeaders);
    // The empty row can be started through its expression alone; alias, sorting and criteria have
    // nothing to apply to until there is one.
    for (int col = 0; col < Grid()->ColCount(); ++col)
        EXPECT_EQ(Grid()->IsCellEditable(col, 1), col == Column(slcExpression)) << col;
    // Column 0 with the row indicator and column 1 with the delete button.
    EXPECT_EQ(Grid()->FixedCols(), 2) << "the delete button's column";
}

TEST_F(SelectListGridTest, TheColumnSetFollowsCriteriaAndTheGroupingStyle) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    // The fifth round relies on the grid growing as it is filled: there are four criteria columns
    // at first, and the entry in the fourth (i = 3) has to append the one that i = 4 clicks on.
    for (int i = 0; i < 5; ++i)
        EnterText(Column(slcConditions) + i, 1, QStringLiteral("= %1").arg(i));
    EXPECT_EQ(List()->GetItems(0)->ConditionsCount(), 5);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x From a Where a.x = 0 Or a.x = 1 Or a.x = 2 Or "
                                    "a.x = 3 Or a.x = 4"));
    EXPECT_EQ(Grid()->ConditionColumnsCount(), 6) << "one empty criteria column to the right";
    EXPECT_EQ(Headers().mid(Headers().size() - 6),
              QStringList({"Criteria", "Or...", "Or...", "Or...", "Or...", "Or..."}));

    fBuilder.SetSyncSql(QStringLiteral("select a.x, count(a.y) from a group by a.x"));
    EXPECT_TRUE(Headers().contains(QStringLiteral("Criteria for")))
        << "a grouped query shows where its criteria go";
    // In this style one "Group By" column stands in for "Aggregate", "Grouping" and "Criteria
    // for". The criteria columns are back to four too, as the new query uses none of those added
    // before.
    Options().SetUseMSStyleGrouping(true);
    EXPECT_EQ(Headers(), QStringList({"Output", "Expression", "Alias", "Sort Type", "Sort Order",
                                      "Group By"}) +
                             kCriteriaHeaders);
    Options().SetUseMSStyleGrouping(false);
    // The column must come back at its old place, directly behind "Grouping", and not at the end.
    EXPECT_EQ(Headers().indexOf(QStringLiteral("Criteria for")),
              Headers().indexOf(QStringLiteral("Grouping")) + 1);
}

TEST_F(SelectListGridTest, WidthsAndTheCurrentColumnSurviveRebuilds) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    // Set before the column set changes, so that the rebuild has a width differing from the option
    // to carry over.
    Grid()->SetColWidths(Column(slcExpression), 150);
    Options().SetUseMSStyleGrouping(true);
    EXPECT_EQ(Grid()->ColWidths(Column(slcExpression)), 150) << "a widened column keeps its width";
    // The caption is measured in the grid's own font with 5 pixels to spare, so the expected value
    // holds on systems with other fonts.
    EXPECT_EQ(Grid()->ColWidths(Column(slcGroupingType)),
              std::max(Options().GroupingTypeColumnWidth(),
                       Grid()->fontMetrics().horizontalAdvance(QStringLiteral("Group By")) + 5))
        << "a column that appears takes its option width, or what its caption needs";
    Options().SetUseMSStyleGrouping(false);
    // This array is indexed by the kind of column, not by its number in the grid, so a hidden
    // column has an entry as well, with width 0.
    const TqvQueryBuilderSelectListControl::TWidths widths = Grid()->GetGeneralColumnsWidth();
    EXPECT_EQ(widths[slcExpression], 150);
    EXPECT_EQ(widths[slcGroupingType], 0) << "hidden";

    ClickCell(Column(slcAlias), 1);
    Options().SetToolbarDeleteAlwaysVisible(false);
    // Without the delete button one fixed column goes away and the data columns move one to the
    // left. The current column has to move along from 4 to 3, or the cursor would end up on the
    // sort type.
    EXPECT_EQ(Grid()->FixedCols(), 1);
    EXPECT_EQ(Grid()->Col(), Column(slcAlias)) << "the current cell stays on its data column";
    Options().SetShowToolbarColumn(true);
    EXPECT_EQ(Grid()->FixedCols(), 2);
    EXPECT_EQ(Grid()->Col(), Column(slcAlias));
    Options().SetShowToolbarColumn(false);
    Options().SetToolbarDeleteAlwaysVisible(true);
}

TEST_F(SelectListGridTest, EditsInTheGridChangeTheSqlAndSqlEditsChangeTheGrid) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    // With one item loaded, row 2 is the trailing empty row; typing there adds an output column.
    EnterText(Column(slcExpression), 2, QStringLiteral("a.y"));
    EXPECT_EQ(List()->Count(), 3) << "a new row and a new trailing empty row";
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a"));
    EnterText(Column(slcAlias), 2, QStringLiteral("why"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y As why From a"));
    // The text of the sort column is turned into the SQL keyword: "Descending" gives Desc.
    EnterText(Column(slcSortType), 1, QStringLiteral("Descending"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y As why From a Order By a.x Desc"));
    EnterText(Column(slcConditions), 1, QStringLiteral("> 5"));
    EXPECT_EQ(Sql(),
              QStringLiteral("Select a.x, a.y As why From a Where a.x > 5 Order By a.x Desc"));
    // Row 2 is item 1. The click acts on the check box at once, with no text editor and no Enter.
    ClickCell(Column(slcSelect), 2);
    EXPECT_FALSE(List()->GetItems(1)->Select()) << "a click on the check box unchecks it";
    // The click left the focus cell on the check box, so Space sent to the grid toggles the same
    // item back.
    QTest::keyClick(Grid(), Qt::Key_Space);
    EXPECT_TRUE(List()->GetItems(1)->Select()) << "Space checks it again";

    // The opposite direction: a new query replaces the rows, leaving the header, one item and the
    // empty row. The sort type and the position 1 are read from the Order By clause.
    fBuilder.SetSyncSql(QStringLiteral("select b.q as w from b order by b.q"));
    EXPECT_EQ(Grid()->RowCount(), 3);
    EXPECT_EQ(Grid()->CellText(Column(slcExpression), 1), QStringLiteral("b.q"));
    EXPECT_EQ(Grid()->CellText(Column(slcAlias), 1), QStringLiteral("w"));
    EXPECT_EQ(Grid()->CellText(Column(slcSortType), 1), QStringLiteral("Ascending"));
    EXPECT_EQ(Grid()->CellText(Column(slcSortOrder), 1), QStringLiteral("1"));
}

// Records the grid-cell events of the component and refuses edits while asked to.
struct TGridCellEvents {
    int Changing = 0;
    int Changed = 0;
    bool Refuse = false;
    QString Replacement;
    // Called before a cell text is stored. It writes AAllow in both cases, and changes ANewText
    // just when Replacement holds something, so by default the typed text goes through.
    void OnChanging(TqvQueryBuilder*, TqvUnionSubQuery*, TqvSelectList*, TqvSelectItem*, QObject*,
                    int, int, const QString&, QString& ANewText, bool& AAllow) {
        ++Changing;
        AAllow = !Refuse;
        if (!Replacement.isEmpty())
            ANewText = Replacement;
    }
    // Counts the edits that went through; a refused or unchanged text must leave the number as it
    // is.
    void OnChanged(TqvQueryBuilder*, TqvUnionSubQuery*, TqvSelectList*, TqvSelectItem*, QObject*,
                   int, int, const QString&, const QString&) {
        ++Changed;
    }
};

TEST_F(SelectListGridTest, SortOrderGroupingAndGroupByEditsReachTheSql) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a order by a.x, a.y"));
    // The choices are the positions in the present Order By, so two sorted items offer 1 and 2.
    EXPECT_EQ(Grid()->CellPickList(Column(slcSortOrder), 2), QStringList({"1", "2"}));
    // Moving a.y to position 1 pushes a.x to 2; the positions are renumbered rather than
    // duplicated.
    EnterText(Column(slcSortOrder), 2, QStringLiteral("1"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a Order By a.y, a.x"));
    // One click on the row of a.x groups the whole query. Had a.y stayed out of Group By, the
    // query would select a column that is neither grouped nor aggregated.
    ClickCell(Column(slcGrouping), 1);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a Group By a.x, a.y Order By a.y, a.x"))
        << "the other output columns are grouped with it";

    Options().SetUseMSStyleGrouping(true);
    // An aggregate takes a.x out of the grouping, leaves a.y as the grouped column, and reaches
    // the Order By too, where a.x becomes Max(a.x).
    EnterText(Column(slcGroupingType), 1, QStringLiteral("Max"));
    EXPECT_EQ(Sql(),
              QStringLiteral("Select Max(a.x), a.y From a Group By a.y Order By a.y, Max(a.x)"));
    Options().SetUseMSStyleGrouping(false);
}

// The editor over a narrow column grows to the right so that its text shows whole beside
// its buttons: the sort type reads "Descending", not "cending", and a long expression
// keeps its start in view while it is typed.
TEST_F(SelectListGridTest, EditorsShowTheirWholeText) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a order by a.x desc"));
    // Where the start of the text shows, with the caret at its end: 0 or more when the
    // whole text is in view.
    const auto textStart = [this] {
        // With the caret behind the last character, its x less the width of the text is where the
        // text begins. A caret at 80 and a text 62 wide give 18, so the start shows; a caret at 40
        // gives -22, so the first characters are scrolled out.
        QLineEdit* edit = Editor()->LineEdit();
        edit->setCursorPosition(int(edit->text().size()));
        // The edit scrolls its text when it paints.
        edit->grab();
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() -
               edit->fontMetrics().horizontalAdvance(edit->text());
    };
    ClickCell(Column(slcSortType), 1);
    // F2 opens the editor with the present text, whereas typing over a cell would replace it.
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_EQ(Editor()->LineEdit()->text(), QStringLiteral("Descending"));
    EXPECT_TRUE(Editor()->DropDownButton()->isVisible());
    EXPECT_GE(textStart(), 0);
    EXPECT_GE(Editor()->width(), Grid()->CellRect(Column(slcSortType), 1).width());
    qvSaveScreenshot(*Grid(), QStringLiteral("select_list_grid_sort_type_editor"));
    // Escape gives the edit up, so the second half starts with no editor open and the query as
    // loaded.
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);

    ClickCell(Column(slcExpression), 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    // With the old text selected, the typed expression replaces it instead of being appended.
    Editor()->LineEdit()->selectAll();
    Type(QStringLiteral("a.y + a.x * 2 + a.y * 3"));
    EXPECT_GE(textStart(), 0);
    // The editor may widen over its neighbours but has to stop at the edge of the viewport, where
    // the rest would be cut off.
    EXPECT_LE(Editor()->geometry().right(), Grid()->viewport()->width())
        << "no further than the view";
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
}

TEST_F(SelectListGridTest, ACommitOfTheSameTextChangesNothing) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    TGridCellEvents events;
    fBuilder.OnGridCellChanging = TqvGridCellChangingEvent(&events, &TGridCellEvents::OnChanging);
    fBuilder.OnGridCellChanged = TqvGridCellChangedEvent(&events, &TGridCellEvents::OnChanged);
    const int expression = Column(slcExpression);
    // Open and Enter without typing is a commit of "a.x" over "a.x". The direct call to
    // CommitCellText takes the same text past the keyboard, and neither may report a change.
    ClickCell(expression, 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    Grid()->CommitCellText(expression, 1, QStringLiteral("a.x"));
    EXPECT_EQ(events.Changed, 0);
    Grid()->CommitCellText(expression, 1, QStringLiteral("A.x"));
    EXPECT_EQ(events.Changed, 1) << "the comparison is case-sensitive";

    events.Refuse = true;
    EnterText(expression, 1, QStringLiteral("a.y"));
    // Moving to another cell leaves the editor, and the refused text must not reach the model on
    // that way either.
    ClickCell(Column(slcSelect), 1);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x From a")) << "a refused edit leaves the model";
    EXPECT_EQ(events.Changed, 1);
    events.Refuse = false;
    // The host may put another text in place of the typed one: "typed" is entered, "zed" is
    // stored.
    events.Replacement = QStringLiteral("zed");
    EnterText(Column(slcAlias), 1, QStringLiteral("typed"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x As zed From a")) << "the host's text goes in";
    // The events object dies with this body, while the builder lives on and gets another
    // SetSyncSql in the fixture's destructor. The handlers have to be detached before that.
    fBuilder.OnGridCellChanging = TqvGridCellChangingEvent();
    fBuilder.OnGridCellChanged = TqvGridCellChangedEvent();
}

TEST_F(SelectListGridTest, CriteriaForTakesHavingAndItsCaptionInAnyCase) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, count(a.y) from a group by a.x"));
    const int criteriaFor = Column(slcConditionsType);
    // The column is there because the query is grouped; a negative number would mean that the grid
    // does not show it.
    ASSERT_GE(criteriaFor, 0);
    // The SQL keyword is accepted in lower case and with a trailing space, and the cell then shows
    // the caption "For groups" instead of what was typed.
    EnterText(criteriaFor, 1, QStringLiteral("having "));
    EXPECT_EQ(List()->GetItems(0)->ConditionsType(), ctHaving);
    EXPECT_EQ(Grid()->CellText(criteriaFor, 1), QStringLiteral("For groups"));
    // The criterion follows the type set just before: it lands in Having, not in Where.
    EnterText(Column(slcConditions), 1, QStringLiteral("> 3"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, Count(a.y) From a Group By a.x Having a.x > 3"));
    Grid()->CommitCellText(criteriaFor, 1, QStringLiteral("  "));
    EXPECT_EQ(List()->GetItems(0)->ConditionsType(), ctHaving) << "a blank text changes nothing";
    // The short word "values" is enough to go back to Where.
    Grid()->CommitCellText(criteriaFor, 1, QStringLiteral("values"));
    EXPECT_EQ(List()->GetItems(0)->ConditionsType(), ctWhere);
    Grid()->CommitCellText(criteriaFor, 1, QStringLiteral("FOR GROUPS"));
    EXPECT_EQ(List()->GetItems(0)->ConditionsType(), ctHaving);
}

TEST_F(SelectListGridTest, TypingCompletesFromThePickList) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    const int aggregate = Column(slcAggregate);
    const QStringList choices = Grid()->CellPickList(aggregate, 1);
    ASSERT_GE(choices.size(), 3);
    EXPECT_EQ(choices.first(), QString()) << "no aggregate first";
    ClickCell(aggregate, 1);
    // One letter is completed to the first match. The added "ount" is selected, so the next key
    // overwrites it: "o" gives "Co", which is completed again with "unt" selected. Without the
    // selection the second letter would end up in "Counto".
    Type(QStringLiteral("c"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->LineEdit()->text(), QStringLiteral("Count"));
    EXPECT_EQ(Editor()->LineEdit()->selectedText(), QStringLiteral("ount"));
    Type(QStringLiteral("o"));
    EXPECT_EQ(Editor()->LineEdit()->selectedText(), QStringLiteral("unt"));
    // Right accepts the completion: the selection goes and the caret stands behind the fifth
    // letter.
    QTest::keyClick(KeyTarget(), Qt::Key_Right);
    EXPECT_FALSE(Editor()->LineEdit()->hasSelectedText());
    EXPECT_EQ(Editor()->LineEdit()->cursorPosition(), 5);
    QTest::keyClick(KeyTarget(), Qt::Key_Return);
    EXPECT_EQ(Sql(), QStringLiteral("Select Count(a.x) As Count_x From a"))
        << "an unnamed column gets an alias";

    // The alias has no list to complete from, so the letters stay as typed with nothing added.
    ClickCell(Column(slcAlias), 1);
    Type(QStringLiteral("zq"));
    EXPECT_EQ(Editor()->LineEdit()->text(), QStringLiteral("zq")) << "no pick list: plain typing";
}

TEST_F(SelectListGridTest, PastedLineBreaksDisappear) {
    ClickCell(Column(slcExpression), 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    // Both characters of the Windows line break have to go, and no space takes their place: "a",
    // CR, LF, "b" becomes "ab".
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Editor()->LineEdit()->text(), QStringLiteral("ab"));
}

TEST_F(SelectListGridTest, TheSubQueryTemplateFitsWhereTheCaretIs) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    // One way of calling the template: the cell kind, the text typed first, how far the caret is
    // then moved back from the end, and the text and selection expected afterwards.
    struct TCase {
        TqvQueryBuilderSelectListControlColumn Kind;
        QString Typed;
        int CaretFromEnd;
        QString Expected;
        QString Selected;
    };
    // Inside f() the caret stands between parentheses that serve the sub-query, so none are added
    // or selected. After "1 + " the template brings its own pair. In a criterion that ends with an
    // operand, a.x, it also needs the operator In.
    const TCase cases[] = {
        {slcExpression, QStringLiteral("f()"), 1, QStringLiteral("f(Select From)"),
         QStringLiteral("Select From")},
        {slcExpression, QStringLiteral("1 + "), 0, QStringLiteral("1 + (Select From)"),
         QStringLiteral("(Select From)")},
        {slcConditions, QStringLiteral("= 1 or a.x "), 0,
         QStringLiteral("= 1 or a.x In (Select From)"), QStringLiteral("In (Select From)")},
    };
    for (const TCase& test : cases) {
        // Leaves the cell under test before the case begins. Row 2 is the empty row, whose check
        // box cannot be edited, so this click changes nothing in the query.
        ClickCell(Column(slcSelect), 2);
        ClickCell(Column(test.Kind), 1);
        Type(test.Typed);
        ASSERT_NE(Editor(), nullptr);
        // Moves the caret by key presses, as a user would; for "f()" one step puts it before the
        // closing parenthesis.
        for (int i = 0; i < test.CaretFromEnd; ++i)
            QTest::keyClick(KeyTarget(), Qt::Key_Left);
        Editor()->InsertSubQueryTemplate();
        EXPECT_EQ(Editor()->LineEdit()->text(), test.Expected);
        EXPECT_EQ(Editor()->LineEdit()->selectedText(), test.Selected);
        // Gives the unfinished template up, so the next case starts from the same query and no
        // text that does not parse is committed.
        QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    }
}

TEST_F(SelectListGridTest, AltDeleteAsksBeforeItRemovesSeveralRows) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y, a.z from a"));
    TScriptedDialogService& dialogs = TScriptedDialogService::Instance();
    ClickCell(Column(slcExpression), 1);
    // Makes sure no editor is open, so that Shift+Down reaches the grid and extends the selection
    // from row 1 to row 2.
    QTest::keyClick(Grid(), Qt::Key_Escape);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Grid()->SelectedItems().size(), 2);
    // No answer has been queued, so the question counts as cancelled.
    QTest::keyClick(Grid(), Qt::Key_Delete, Qt::AltModifier);
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_EQ(dialogs.Shown[0].Text, QStringLiteral("Delete selected items?"));
    // Three columns and the trailing empty row.
    EXPECT_EQ(List()->Count(), 4) << "Cancel keeps both rows";

    // Queues the answer for the next question. The two rows are still selected, so the key can
    // simply be pressed again.
    dialogs.ConfirmAnswers.push_back(true);
    QTest::keyClick(Grid(), Qt::Key_Delete, Qt::AltModifier);
    EXPECT_EQ(List()->Count(), 2);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.z From a"));

    ClickCell(Column(slcExpression), 1);
    QTest::keyClick(KeyTarget(), Qt::Key_Delete, Qt::AltModifier);
    // Still the two questions asked for the pair of rows. The last item goes at once, and the list
    // is left with its empty row.
    EXPECT_EQ(dialogs.Shown.size(), 2u) << "one row goes without a question";
    EXPECT_EQ(List()->Count(), 1);
}

TEST_F(SelectListGridTest, ShiftAndCtrlShapeTheSelectionAndDragsMoveIt) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y, a.z, a.w from a"));
    ClickCell(Column(slcSortOrder), 1);
    // Shift takes the range from row 1 to row 3; Ctrl on row 2 then takes that row out again,
    // leaving items 0 and 2.
    ClickCell(Column(slcSortOrder), 3, Qt::ShiftModifier);
    EXPECT_EQ(Grid()->SelectedItems().size(), 3);
    ClickCell(Column(slcSortOrder), 2, Qt::ControlModifier);
    EXPECT_EQ(Grid()->SelectedItems(),
              QList<TqvSelectItem*>({List()->GetItems(0), List()->GetItems(2)}));
    // Row 5 follows the four columns and has no real item to select.
    ClickCell(Column(slcSortOrder), 5);
    EXPECT_EQ(Grid()->SelectedItems().size(), 2) << "the trailing row leaves the selection alone";

    // Rows 1 and 3 dragged by the indicator of row 3 onto row 4 go there as one block.
    const QRect from = Grid()->CellRect(0, 3);
    const QRect to = Grid()->CellRect(0, 4);
    // Press and release on the indicator column make the drag. Of x, y, z, w the dragged x and z
    // leave y and w; row 4 is w, and the block goes behind it: y, w, x, z. Their order within the
    // block is kept.
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, from.center());
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, to.center());
    EXPECT_EQ(Sql(), QStringLiteral("Select a.y, a.w, a.x, a.z From a"));
}

TEST_F(SelectListGridTest, TabCommitsAndMovesToTheNextCell) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    ClickCell(Column(slcExpression), 2);
    Type(QStringLiteral("a.v"));
    // Tab both stores the text and moves on. The entry turns the empty row into a real one and
    // appends a new empty row below it, yet the cursor has to stay on row 2, one column further,
    // at the alias.
    QTest::keyClick(KeyTarget(), Qt::Key_Tab);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.v From a"));
    EXPECT_EQ(Grid()->Col(), Column(slcAlias));
    EXPECT_EQ(Grid()->Row(), 2);
}

TEST_F(SelectListGridTest, TheGroupingHeaderBoxGroupsAndUngroupsTheQuery) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a"));
    const QRect header = Grid()->CellRect(Column(slcGrouping), 0);
    // The check box sits at the left edge of the header cell, so the click goes 4 pixels in and
    // not to the centre.
    const QPoint box(header.left() + 4, header.center().y());
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a Group By a.x, a.y"));
    // The same box undoes the grouping completely: the Group By clause disappears and the output
    // columns stay.
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a"));
}

TEST_F(SelectListGridTest, TheEllipsisOfACellWithASubQueryOpensIt) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, (select max(b.y) from b) as m from a"));
    ClickCell(Column(slcExpression), 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    // No expression editor is set in this test, so a sub-query in the cell is the one reason to
    // show the ellipsis. The cell with a.x still has its drop-down.
    EXPECT_FALSE(Editor()->DisplayButton()) << "a.x has no sub-query";
    EXPECT_TRUE(Editor()->DisplayCombobox());
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);
    ClickCell(Column(slcExpression), 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(Editor()->DisplayButton());
    // The main query is active before the click, and the sub-query of the cell after it.
    EXPECT_EQ(fBuilder.ActiveSubQuery(), fBuilder.Query());
    QTest::mouseClick(Editor()->EllipsisButton(), Qt::LeftButton);
    EXPECT_NE(fBuilder.ActiveSubQuery(), fBuilder.Query());
}

// A host's expression editor: remembers what it was given and answers as told.
class TFakeExpressionEditor : public IqvExpressionEditor {
public:
    // What the grid takes over when Edit has returned true.
    QString GetExpression() const override { return Result; }
    // Keeps the shared pointer, so a test can look at the parameters after the call has returned.
    // Returning false stands for a cancelled dialog, after which Result must not be used.
    bool Edit(TqvQueryBuilder* AQueryBuilder,
              const std::shared_ptr<IqvExpressionBuilderParams>& AParams) override {
        ++Calls;
        Builder = AQueryBuilder;
        Params = AParams;
        return Accept;
    }

    QString Result;
    bool Accept = true;
    int Calls = 0;
    TqvQueryBuilder* Builder = nullptr;
    std::shared_ptr<IqvExpressionBuilderParams> Params;
};

TEST_F(SelectListGridTest, TheEllipsisHandsTheCellToTheHostsExpressionEditor) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    TFakeExpressionEditor expressionEditor;
    fBuilder.SetExpressionEditor(&expressionEditor);
    const int expression = Column(slcExpression);
    ClickCell(expression, 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(Editor()->DisplayButton()) << "the builder is offered on a cell without sub-query";
    // Measured before the click, since the editor is opened again after the builder has answered.
    // mapTo gives the corner in the builder's coordinates, the system in which the host receives
    // the rectangle.
    const QRect bounds(Editor()->mapTo(&fBuilder, QPoint(0, 0)), Editor()->size());
    expressionEditor.Result = QStringLiteral("a.x + 1");
    QTest::mouseClick(Editor()->EllipsisButton(), Qt::LeftButton);
    ASSERT_EQ(expressionEditor.Calls, 1);
    EXPECT_EQ(expressionEditor.Builder, &fBuilder);
    const IqvExpressionBuilderParams& params = *expressionEditor.Params;
    EXPECT_EQ(params.GetOldExpression(), QStringLiteral("a.x"));
    // An expression cell belongs to no criterion, hence index -1 and ctNone; the criteria cell
    // further down reports index 0 and ctWhere.
    EXPECT_EQ(params.GetExpressionIndex(), -1);
    EXPECT_EQ(params.GetConditionType(), ctNone);
    EXPECT_EQ(QRect(params.GetLeft(), params.GetTop(), params.GetWidth(), params.GetHeight()),
              bounds)
        << "the editor's rectangle in the component's coordinates";
    EXPECT_EQ(params.GetCompletionList(), Grid()->CellPickList(expression, 1));
    EXPECT_EQ(List()->GetItems(0)->ExpressionString(), QStringLiteral("a.x + 1"));
    // The answer is stored and the editor opens again with the new text selected, ready to be
    // typed over or kept.
    ASSERT_NE(Editor(), nullptr) << "the user goes on in the grid";
    EXPECT_EQ(Editor()->LineEdit()->selectedText(), QStringLiteral("a.x + 1"));

    // A criteria cell: what was typed goes in first, and Ctrl+Enter opens the builder.
    ClickCell(Column(slcConditions), 1);
    // The text is not committed by hand. The old expression "> 1" seen by the host shows that the
    // grid stores it before calling the builder, whose "> 2" then replaces it.
    Type(QStringLiteral("> 1"));
    expressionEditor.Result = QStringLiteral("> 2");
    QTest::keyClick(KeyTarget(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(expressionEditor.Calls, 2);
    EXPECT_EQ(expressionEditor.Params->GetOldExpression(), QStringLiteral("> 1"));
    EXPECT_EQ(expressionEditor.Params->GetExpressionIndex(), 0);
    EXPECT_EQ(expressionEditor.Params->GetConditionType(), ctWhere);
    EXPECT_TRUE(Sql().endsWith(QStringLiteral("Where a.x + 1 > 2"))) << qPrintable(Sql());

    // Cancelled in the editor: the cell keeps what was committed before.
    expressionEditor.Accept = false;
    expressionEditor.Result = QStringLiteral("> 3");
    // The editor is open again after the last answer, so the key goes to its line edit and calls
    // the builder a third time for the same cell.
    QTest::keyClick(KeyTarget(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(expressionEditor.Calls, 3);
    EXPECT_TRUE(Sql().endsWith(QStringLiteral("Where a.x + 1 > 2"))) << qPrintable(Sql());

    // Columns the options leave out get no ellipsis for the builder.
    Options().UseCustomExpressionBuilder = qvColumnConditions;
    ClickCell(expression, 1);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_FALSE(Editor()->DisplayButton());
    // The set of both column kinds again, joined from bit flags.
    Options().UseCustomExpressionBuilder = qvColumnExpressions | qvColumnConditions;
    // The fake editor is a local of this test, so the builder must let go of its address before
    // the body ends.
    fBuilder.SetExpressionEditor(nullptr);
}

// With the builder offered, the ellipsis of a cell holding a sub-query opens a menu: the
// builder first (the default item), then the sub-query.
TEST_F(SelectListGridTest, TheEllipsisMenuOffersTheBuilderAndTheSubQuery) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, (select max(b.y) from b) as m from a"));
    TFakeExpressionEditor expressionEditor;
    // Choosing the builder is then counted but changes nothing in the query.
    expressionEditor.Accept = false;
    fBuilder.SetExpressionEditor(&expressionEditor);
    ClickCell(Column(slcExpression), 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::mouseClick(Editor()->EllipsisButton(), Qt::LeftButton);
    // The menu belongs to the component, not to the cell editor, so it is fetched from there once
    // the click has opened it.
    auto* menu = qobject_cast<QMenu*>(fBuilder.Site()->PopupMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Build expression..."));
    EXPECT_TRUE(actions[0]->font().bold()) << "the default item";
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(fBuilder.ActiveSubQuery(), fBuilder.Query()) << "nothing happens before a choice";
    // The click goes to the place of the item inside the open menu, so the item is triggered the
    // way a user does it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(actions[0]).center());
    EXPECT_EQ(expressionEditor.Calls, 1);
    // The host gets the generated form of the sub-query, with its parentheses, and not the
    // lower-case text that was loaded.
    EXPECT_EQ(expressionEditor.Params->GetOldExpression(),
              QStringLiteral("(Select Max(b.y) From b)"));
    fBuilder.SetExpressionEditor(nullptr);
}

// Records what the host is asked about the popup menu.
struct TPopupMenuEvents {
    int Calls = 0;
    TqvQueryBuilderControlOwner* Owner = nullptr;
    QObject* Control = nullptr;
    // Called when a popup menu is about to be shown. Keeps which item and which control it is for,
    // so the test can compare them afterwards.
    void OnValidate(TqvQueryBuilder*, TqvQueryBuilderControlOwner* AOwner, QObject* AControl,
                    QObject*) {
        ++Calls;
        Owner = AOwner;
        Control = AControl;
    }
};

// The editor's menu is the component's shared popup menu, which the host may adjust; its
// items act on the open editor.
TEST_F(SelectListGridTest, TheEditorsMenuIsTheSharedPopupMenu) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    TFakeExpressionEditor expressionEditor;
    fBuilder.SetExpressionEditor(&expressionEditor);
    TPopupMenuEvents events;
    fBuilder.OnValidatePopupMenu =
        TqvValidatePopupMenuEvent(&events, &TPopupMenuEvents::OnValidate);
    ClickCell(Column(slcConditions), 1);
    Type(QStringLiteral("= "));
    ASSERT_NE(Editor(), nullptr);
    QLineEdit* text = Editor()->LineEdit();
    // The request is built by hand and sent to the line edit, because that is the widget whose
    // menu is replaced. It needs the position twice, in the widget's and in the screen's
    // coordinates.
    QContextMenuEvent request(QContextMenuEvent::Mouse, text->rect().center(),
                              text->mapToGlobal(text->rect().center()));
    QApplication::sendEvent(text, &request);
    auto* menu = qobject_cast<QMenu*>(fBuilder.Site()->PopupMenu());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    // Separators are written as "-", so one comparison covers the captions, their order and the
    // grouping.
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions, QStringList({"Build expression...", "Insert Sub-Query", "-", "Cut", "Copy",
                                     "Paste", "-", "Select All"}));
    // Typing leaves the caret without a selection, so there is nothing to cut.
    EXPECT_FALSE(menu->actions()[3]->isEnabled()) << "Cut without a selection";
    EXPECT_EQ(events.Calls, 1);
    // The host learns both the select item of row 1 and the open editor, enough to tell this menu
    // from that of another control.
    EXPECT_EQ(events.Owner, List()->GetItems(0));
    EXPECT_EQ(events.Control, Editor());
    QAction* insert = menu->actions()[1];
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(insert).center());
    EXPECT_EQ(text->text(), QStringLiteral("= In (Select From)"));
    // The events object and the fake editor are locals, so both are detached while they still
    // exist.
    fBuilder.OnValidatePopupMenu = TqvValidatePopupMenuEvent();
    fBuilder.SetExpressionEditor(nullptr);
}

// Keeps the parameters of the last call to write through them later.
struct TExpressionBuilderHandler {
    std::shared_ptr<IqvExpressionBuilderParams> Params;
    // Returns without an answer. The shared pointer keeps the parameters alive, so the expression
    // can be set long after the click.
    void OnBuild(TqvQueryBuilder*, const std::shared_ptr<IqvExpressionBuilderParams>& AParams) {
        Params = AParams;
    }
};

TEST_F(SelectListGridTest, TheHandlerComesBeforeTheEditorAndMayAnswerLater) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a"));
    TFakeExpressionEditor expressionEditor;
    fBuilder.SetExpressionEditor(&expressionEditor);
    TExpressionBuilderHandler handler;
    fBuilder.OnCustomExpressionBuilder =
        TqvCustomExpressionBuilderEvent(&handler, &TExpressionBuilderHandler::OnBuild);
    ClickCell(Column(slcExpression), 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    QTest::mouseClick(Editor()->EllipsisButton(), Qt::LeftButton);
    // With both a handler and an editor set, the handler takes the request and the editor is not
    // asked.
    EXPECT_EQ(expressionEditor.Calls, 0);
    ASSERT_NE(handler.Params, nullptr);
    // Row 2 is item 1; the parameters know their item, so a later answer finds its way without the
    // grid.
    EXPECT_EQ(handler.Params->GetOwner(), List()->GetItems(1));

    // Writes straight into the model. The mouse click that asked for the expression has long been
    // handled by now.
    handler.Params->SetNewExpression(QStringLiteral("a.z"));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.z From a"));
    // Once its row is gone the parameters refuse to write.
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    // The new query has one column, so item 1 no longer exists. A late answer has to throw instead
    // of writing to another row, and the SQL stays as it is.
    EXPECT_FALSE(handler.Params->GetIsValid());
    EXPECT_ANY_THROW(handler.Params->SetNewExpression(QStringLiteral("a.w")));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x From a"));
    fBuilder.OnCustomExpressionBuilder = TqvCustomExpressionBuilderEvent();
    fBuilder.SetExpressionEditor(nullptr);
}

TEST_F(SelectListGridTest, DroppedTextBecomesAnExpressionRowWhenTheOptionsAllow) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a"));
    QMimeData data;
    data.setText(QStringLiteral("a.dropped"));
    // Over row 1, a filled row, although the dropped text is expected as a new one.
    const QPointF point = Grid()->CellRect(Column(slcExpression), 1).center();
    // Drag events are built and sent by hand, so no real drag has to run. The enter event takes
    // whole pixels and the drop event fractional ones, hence toPoint() here.
    QDragEnterEvent refused(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Grid()->viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "text drops are off by default";
    // Sent in spite of the refusal, to show that the drop itself checks the option as well.
    QDropEvent ignoredDrop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Grid()->viewport(), &ignoredDrop);
    EXPECT_EQ(List()->Count(), 2);

    Options().SetOLEDragAndDrop(true);
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Grid()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Grid()->viewport(), &drop);
    ASSERT_EQ(List()->Count(), 3);
    // The text goes behind a.x as item 1 and does not replace the row under the pointer. The count
    // of 3 includes the empty row.
    EXPECT_EQ(List()->GetItems(1)->ExpressionString(), QStringLiteral("a.dropped"));
    Options().SetOLEDragAndDrop(false);
}

// Counts the column-width reports of the grids and keeps their sender.
struct TColumnWidthsEvents {
    int Count = 0;
    QObject* Sender = nullptr;
    // Receives the grid as the sender, which tells a host with several union parts whose widths
    // changed.
    void OnChanged(QObject* ASender) {
        ++Count;
        Sender = ASender;
    }
};

TEST_F(SelectListGridTest, HeaderBordersSizeColumnsAndADoubleClickFitsThem) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x from a order by a.x desc"));
    TColumnWidthsEvents widthEvents;
    fBuilder.OnSelectListColumnWidthsChanged =
        TqvSelectListColumnWidthsChangedEvent(&widthEvents, &TColumnWidthsEvents::OnChanged);
    const int sortType = Column(slcSortType);
    const QRect header = Grid()->CellRect(sortType, 0);
    // One pixel right of the header cell, on the line that can be dragged.
    const QPoint border(header.right() + 1, header.center().y());
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(Grid()->viewport(), border + QPoint(30, 0));
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(Grid()->ColWidths(sortType), header.width() + 30);
    // A lower bound, since one drag may report more than once while the mouse moves.
    EXPECT_GE(widthEvents.Count, 1) << "the user's resize is reported";
    EXPECT_EQ(widthEvents.Sender, Grid());

    // Remembers the number so far; width changes made by code and by rebuilding the columns must
    // not add to it. A host that stores widths on this event would otherwise react to its own
    // restoring of them.
    const int reported = widthEvents.Count;
    Grid()->SetColWidths(sortType, 90);
    Grid()->SetGeneralColumnsWidth(Grid()->GetGeneralColumnsWidth());
    Options().SetUseMSStyleGrouping(true);
    Options().SetUseMSStyleGrouping(false);
    EXPECT_EQ(widthEvents.Count, reported) << "widths set by code are not";

    // The right edge is asked for again because the column is 90 wide by now; the height of the
    // header is unchanged.
    QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {},
                       QPoint(Grid()->CellRect(sortType, 0).right() + 1, header.center().y()));
    const QFontMetrics metrics = Grid()->fontMetrics();
    // Fitting takes the longest text of the column, "Descending", and adds the width of three
    // letters w as room.
    EXPECT_EQ(Grid()->ColWidths(sortType), metrics.horizontalAdvance(QStringLiteral("Descending")) +
                                               3 * metrics.horizontalAdvance(QLatin1Char('w')));
    EXPECT_EQ(widthEvents.Count, reported + 1) << "a fitted column is a user's resize too";
    fBuilder.OnSelectListColumnWidthsChanged = TqvSelectListColumnWidthsChangedEvent();
}

TEST_F(SelectListGridTest, AltUpAndDownMoveTheSelectedRows) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y, a.z from a"));
    ClickCell(Column(slcSortOrder), 3);
    // Row 3 holds a.z, which changes places with a.y. The selection moves with the row, so the key
    // can be repeated without another click.
    QTest::keyClick(Grid(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.z, a.y From a"));
    // The first press brings a.z to the top, and the second finds no row above and does nothing.
    QTest::keyClick(Grid(), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(Grid(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.z, a.x, a.y From a")) << "the first row stays first";
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.z, a.y From a"));
}

TEST_F(SelectListGridTest, TheDeleteOnlyToolbarDisablesTheTrailingRow) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a"));
    TqvSelectListToolbar& toolbar = Grid()->Toolbar();
    // By default the toolbar column offers nothing but Delete, so the other kinds have no button.
    EXPECT_EQ(toolbar.Button(1, TqvSelectListToolbar::tbUp), nullptr);
    // Two columns are loaded, so row 3 is the empty row. It has a button for an even look, but
    // nothing to delete.
    QToolButton* trailing = toolbar.Button(3, TqvSelectListToolbar::tbDelete);
    ASSERT_NE(trailing, nullptr);
    EXPECT_FALSE(trailing->isEnabled());
    QToolButton* first = toolbar.Button(1, TqvSelectListToolbar::tbDelete);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnabled());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(Sql(), QStringLiteral("Select a.y From a"));

    Options().SetShowToolbarColumn(true);
    // Four square buttons, each one pixel lower than the row, and 2 pixels for the column's own
    // edge: a row height of 20 gives 4 * 19 + 2 = 78.
    EXPECT_EQ(Grid()->ColWidths(1), 4 * (Grid()->DefaultRowHeight() - 1) + 2);
    // One item is left after the deletion. Row 1 has no row above it to move to, and row 2 is now
    // the empty row.
    EXPECT_FALSE(toolbar.Button(1, TqvSelectListToolbar::tbUp)->isEnabled());
    EXPECT_FALSE(toolbar.Button(2, TqvSelectListToolbar::tbDelete)->isEnabled());
    Options().SetShowToolbarColumn(false);
    // With both options off the toolbar column disappears entirely, and its buttons with it.
    Options().SetToolbarDeleteAlwaysVisible(false);
    EXPECT_EQ(Grid()->FixedCols(), 1);
    EXPECT_EQ(toolbar.Button(1, TqvSelectListToolbar::tbDelete), nullptr);
    EXPECT_TRUE(toolbar.ShowButton()->isVisible()) << "the show button stays";
    Options().SetToolbarDeleteAlwaysVisible(true);
}

// The colour of a button's glyph in a state, at the glyph's centre.
QColor GlyphColor(const QToolButton* AButton, QIcon::Mode AMode) {
    const QImage glyph = AButton->icon().pixmap(AButton->iconSize(), AMode).toImage();
    return glyph.pixelColor(glyph.width() / 2, glyph.height() / 2);
}

TEST_F(SelectListGridTest, ToolbarButtonsShowTheOptionsImages) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a"));
    Options().SetShowToolbarColumn(true);
    TqvSelectListToolbar& toolbar = Grid()->Toolbar();
    for (int kind = 0; kind < TqvSelectListToolbar::tbCount; ++kind) {
        const QToolButton* button = toolbar.Button(1, TqvSelectListToolbar::TButton(kind));
        ASSERT_NE(button, nullptr) << kind;
        EXPECT_FALSE(button->icon().isNull()) << kind;
        EXPECT_EQ(button->arrowType(), Qt::NoArrow) << kind;
        // About half of the button's height, cut to whole pixels: a row height of 20 gives 19 *
        // 0.53 = 10.07, so 10.
        const int glyph = int((Grid()->DefaultRowHeight() - 1) * 0.53);
        EXPECT_EQ(button->iconSize(), QSize(glyph, glyph)) << kind;
    }
    EXPECT_FALSE(toolbar.ShowButton()->icon().isNull());

    // A strip of a red normal glyph and a blue disabled one.
    QImage strip(22, 11, QImage::Format_ARGB32);
    strip.fill(Qt::blue);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 11; ++x)
            strip.setPixelColor(x, y, Qt::red);
    Options().SetToolbarImageDelete(strip);
    const QToolButton* deleteButton = toolbar.Button(1, TqvSelectListToolbar::tbDelete);
    EXPECT_EQ(GlyphColor(deleteButton, QIcon::Normal), QColor(Qt::red));
    EXPECT_EQ(GlyphColor(deleteButton, QIcon::Disabled), QColor(Qt::blue));
    // The key changes with the icon's content, so two different keys show that the button switched
    // its image without comparing pixels.
    const qint64 collapsed = toolbar.ShowButton()->icon().cacheKey();
    Options().SetShowToolbarColumn(false);
    EXPECT_NE(toolbar.ShowButton()->icon().cacheKey(), collapsed) << "the expand image";
    Options().SetToolbarImageDelete(QImage());
    EXPECT_EQ(toolbar.Button(1, TqvSelectListToolbar::tbDelete)->text(), QStringLiteral("\u00d7"))
        << "without an image the button shows its sign";
    // A fresh options object still has the default image, which puts the setting back as it was.
    Options().SetToolbarImageDelete(TqvSelectListOptions(nullptr).ToolbarImageDelete());
}

TEST_F(SelectListGridTest, ScrollingReusesTheToolbarButtons) {
    QStringList columns;
    // Far more rows than the window shows, so scrolling has to bring new rows into view.
    for (int i = 0; i < 80; ++i)
        columns.append(QStringLiteral("a.c%1").arg(i));
    fBuilder.SetSyncSql(QStringLiteral("select %1 from a").arg(columns.join(", ")));
    Options().SetShowToolbarColumn(true);
    const int created = Grid()->Toolbar().ButtonsCreated();
    ASSERT_GT(created, 0);
    QScrollBar* bar = Grid()->verticalScrollBar();
    // Moves through up to 60 rows. Creating buttons for rows as they appear would raise the count,
    // whereas moving the existing ones leaves it unchanged.
    for (int step = 0; step < 20; ++step)
        bar->setValue(bar->value() + 3);
    EXPECT_EQ(Grid()->Toolbar().ButtonsCreated(), created);
    const int top = Grid()->TopRow();
    QToolButton* up = Grid()->Toolbar().Button(top, TqvSelectListToolbar::tbUp);
    ASSERT_NE(up, nullptr);
    QTest::mouseClick(up, Qt::LeftButton);
    // The names carry the item index, so the row at the top, with top 61 for example, shows item
    // 60, a.c60. Moved up, it must be found at index 59. A reused button still tied to its former
    // row would have moved another item.
    EXPECT_EQ(List()->GetItems(top - 2)->ExpressionString(), QStringLiteral("a.c%1").arg(top - 1))
        << "the button acts on the row it shows at";
    Options().SetShowToolbarColumn(false);
}

// Right to left the columns run from the right edge; clicks, the header's grouping box,
// border dragging and the editor's buttons follow.
TEST_F(SelectListGridTest, RightToLeftMirrorsTheGrid) {
    fBuilder.SetSyncSql(QStringLiteral("select a.x, a.y from a"));
    fBuilder.setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(Grid()->isRightToLeft());
    // The rectangles already come mirrored from the grid, so the helpers click correctly without
    // knowing the direction.
    const QRect indicator = Grid()->CellRect(0, 1);
    const QRect expression = Grid()->CellRect(Column(slcExpression), 1);
    // QRect::right() is the last pixel inside the rectangle, hence the width less 1.
    EXPECT_EQ(indicator.right(), Grid()->viewport()->width() - 1) << "column 0 at the right";
    EXPECT_LT(expression.right(), indicator.left());
    // The way back from a point to a cell has to be mirrored too, or clicks would hit the column
    // on the opposite side.
    EXPECT_EQ(Grid()->MouseCoord(expression.center()), QPoint(Column(slcExpression), 1));

    ClickCell(Column(slcAlias), 2);
    EXPECT_EQ(Grid()->Col(), Column(slcAlias));
    EXPECT_EQ(Grid()->Row(), 2);
    ClickCell(Column(slcExpression), 2);
    QTest::keyClick(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    ASSERT_TRUE(Editor()->DisplayCombobox());
    EXPECT_LT(Editor()->DropDownButton()->geometry().right(),
              Editor()->LineEdit()->geometry().left())
        << "the editor's buttons sit at its left edge";
    QTest::keyClick(KeyTarget(), Qt::Key_Escape);

    const QRect grouping = Grid()->CellRect(Column(slcGrouping), 0);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {},
                      QPoint(grouping.right() - 4, grouping.center().y()));
    EXPECT_EQ(Sql(), QStringLiteral("Select a.x, a.y From a Group By a.x, a.y"))
        << "the header's grouping box is at the cell's right edge";

    const int sortType = Column(slcSortType);
    const QRect header = Grid()->CellRect(sortType, 0);
    // The border that sizes a column lies on its left here, so the pixel just outside the header's
    // left edge is taken, and a move of 30 to the left adds 30 to the width.
    const QPoint border(header.left() - 1, header.center().y());
    QTest::mousePress(Grid()->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(Grid()->viewport(), border - QPoint(30, 0));
    QTest::mouseRelease(Grid()->viewport(), Qt::LeftButton, {}, border - QPoint(30, 0));
    EXPECT_EQ(Grid()->ColWidths(sortType), header.width() + 30)
        << "dragging the left border leftwards widens the column";
    ClickCell(Column(slcAlias), 1);
    qvSaveScreenshot(*Grid(), QStringLiteral("select_list_grid_right_to_left"));
    fBuilder.setLayoutDirection(Qt::LeftToRight);
}

// A grid with aliases, sorting, grouping and two criteria columns in use.
TEST_F(SelectListGridTest, Screenshot) {
    // And and Or are spread over the grid: the first alternative, Oslo with > 'M', fills the first
    // criteria column in rows 1 and 2, and Bergen goes to the second column of row 2.
    fBuilder.SetSyncSql(QStringLiteral(
        "select a.cust as customer, a.town, count(a.num) as total from a "
        "where a.town = 'Oslo' and a.cust > 'M' or a.town = 'Bergen' group by a.cust, a.town "
        "order by a.cust desc, a.town"));
    // Widened so that both criteria columns fit; the pending events are handled next, so the
    // layout is up to date before the cells are measured and drawn.
    fBuilder.resize(1400, 520);
    QApplication::processEvents();
    const int criteria = Column(slcConditions);
    EXPECT_EQ(Grid()->CellText(criteria, 1), QStringLiteral("> 'M'"));
    EXPECT_EQ(Grid()->CellText(criteria, 2), QStringLiteral("= 'Oslo'"));
    EXPECT_EQ(Grid()->CellText(criteria + 1, 2), QStringLiteral("= 'Bergen'"));
    ASSERT_FALSE(Grid()->CellRect(criteria + 1, 2).isEmpty()) << "both criteria columns show";
    Grid()->SetAlternateRowColor(QColor(0xF2, 0xF6, 0xFC));
    // Puts the cursor on a known cell, so the pictures come out alike from run to run.
    ClickCell(Column(slcAlias), 1);
    qvSaveScreenshot(fBuilder, QStringLiteral("select_list_grid_builder"));
    qvSaveScreenshot(*Grid(), QStringLiteral("select_list_grid"));
    Options().SetUseMSStyleGrouping(true);
    Options().SetShowToolbarColumn(true);
    qvSaveScreenshot(*Grid(), QStringLiteral("select_list_grid_ms_style_toolbar"));
    Options().SetShowToolbarColumn(false);
    Options().SetUseMSStyleGrouping(false);
}

} // namespace
