/*
 * Checks the layout settings of a select query: their defaults, who owns the nested clause
 * formats, how they are copied and how often a change is reported. The Describe overloads turn a
 * format and the formats inside it into text, so that whole objects are compared by value in one
 * expectation. A change travels from a nested format through its owners to the outermost parent,
 * and an open update bracket holds the report back until it closes.
 */
#include "builder_test_support.h"

#include "core/sql/builder/select_format.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Describe(const TSQLBuilderItemsListFormat* f) {
    return QStringLiteral("list(%1 %2)").arg(f->NewLineAfterItem()).arg(f->NewLineBeforeComma());
}

// The two break modes are printed by enumerator number, so reordering the enum changes the
// expected texts: nlAllLogical before, nlNone after and an indent of 5 read "cond(3 0 5)".
QString Describe(const TSQLBuilderConditionFormat* f) {
    return QStringLiteral("cond(%1 %2 %3)")
        .arg(int(f->NewLineBefore()))
        .arg(int(f->NewLineAfter()))
        .arg(f->IndentNestedConditions());
}

// Four break flags as 1 or 0, then the two indents: "case(1 0 1 0 2 2)" breaks before When and
// before Then and indents both parts by 2.
QString Describe(const TSQLConditionalOperatorsFormat* f) {
    return QStringLiteral("case(%1 %2 %3 %4 %5 %6)")
        .arg(f->NewLineBeforeWhen())
        .arg(f->NewLineAfterWhen())
        .arg(f->NewLineBeforeThen())
        .arg(f->NewLineAfterThen())
        .arg(f->IndentExpressions())
        .arg(f->IndentBranch());
}

QString Describe(const TSQLBuilderFromClauseFormat* f) {
    return QStringLiteral("from(%1 %2 %3 %4 %5)")
        .arg(f->NewLineAfterDatasource())
        .arg(f->NewLineAfterJoin())
        .arg(f->NewLineBeforeComma())
        .arg(f->NewLineBeforeJoinExpression())
        .arg(Describe(f->JoinConditionFormat()));
}

// Every setting of a select format, nested ones included, as one comparable list.
QStringList Describe(const TSQLBuilderSelectFormat* f) {
    // The clause texts carry no clause name, so the position tells them apart: entries 1, 4, 6 and
    // 7 are the lists of select, group by, window and order by, entries 3 and 5 the conditions of
    // where and having.
    return {QStringLiteral("select(%1 %2 %3 %4 %5)")
                .arg(f->MainPartsFromNewLine())
                .arg(f->IndentInPart())
                .arg(f->NewLineAfterPartKeywords())
                .arg(f->IndentGlobal())
                .arg(f->SubqueryTextFromNewLine()),
            Describe(f->SelectListFormat()),
            Describe(f->FromClauseFormat()),
            Describe(f->WhereFormat()),
            Describe(f->GroupByFormat()),
            Describe(f->HavingFormat()),
            Describe(f->WindowFormat()),
            Describe(f->OrderByFormat()),
            Describe(f->ConditionalOperatorsFormat())};
}

TEST(SelectFormatTest, FreshFormatHasTheDefaultLayout) {
    TSQLBuilderSelectFormat format(nullptr);
    EXPECT_EQ(Describe(&format), (QStringList{
                                     "select(1 2 0 0 0)",
                                     "list(1 0)",
                                     "from(1 0 0 0 cond(0 1 2))",
                                     "cond(0 1 2)", // WHERE breaks after a top-level "Or"
                                     "list(1 0)",
                                     "cond(0 1 2)",
                                     "list(1 0)",
                                     "list(1 0)",
                                     "case(1 0 1 0 2 2)",
                                 }));
}

TEST(SelectFormatTest, NestedFormatsAreOwnedAndReportToTheirOwner) {
    TSQLBuilderSelectFormat format(nullptr);
    // Parent() is compared as the interface pointer, because a base part of an object may lie at
    // another address than the object itself.
    EXPECT_EQ(format.WhereFormat()->Parent(), static_cast<IqvBatchUpdatable*>(&format));
    // The join condition reports to the from clause format, not straight to the select format, so
    // its changes climb one owner at a time.
    EXPECT_EQ(format.FromClauseFormat()->JoinConditionFormat()->Parent(),
              static_cast<IqvBatchUpdatable*>(format.FromClauseFormat()));
    // Formats of one class must still be separate objects, or a setting made for one clause would
    // show up in another.
    EXPECT_NE(format.SelectListFormat(), format.GroupByFormat());
    EXPECT_NE(format.WhereFormat(), format.HavingFormat());
}

TEST(SelectFormatTest, WritingAFormatPropertyCopiesIntoTheOwnedObject) {
    TSQLBuilderSelectFormat format(nullptr);
    TSQLBuilderConditionFormat* own = format.WhereFormat();
    // All three values differ from the default "cond(0 1 2)", so a setting missed by the copy
    // would show.
    TSQLBuilderConditionFormat other(nullptr);
    other.SetNewLineBefore(nlAllLogical);
    other.SetNewLineAfter(nlNone);
    other.SetIndentNestedConditions(5);

    format.SetWhereFormat(&other);

    EXPECT_EQ(format.WhereFormat(), own);
    EXPECT_EQ(Describe(own), QStringLiteral("cond(3 0 5)"));
    other.SetIndentNestedConditions(7);
    EXPECT_EQ(own->IndentNestedConditions(), 5) << "a copy, not a shared object";
}

TEST(SelectFormatTest, AssignCopiesEverySettingInOneReport) {
    // Each nested format, the join condition included, gets at least one value other than its
    // default. If Assign skipped one of them, its entry in the description would differ.
    TSQLBuilderSelectFormat source(nullptr);
    source.SetMainPartsFromNewLine(false);
    source.SetIndentInPart(4);
    source.SetNewLineAfterPartKeywords(true);
    source.SetIndentGlobal(3);
    source.SetSubqueryTextFromNewLine(true);
    source.SelectListFormat()->SetNewLineBeforeComma(true);
    source.FromClauseFormat()->SetNewLineAfterJoin(true);
    source.FromClauseFormat()->SetNewLineBeforeJoinExpression(true);
    source.FromClauseFormat()->JoinConditionFormat()->SetNewLineBefore(nlTopmostLogical);
    source.WhereFormat()->SetNewLineAfter(nlAllLogical);
    source.GroupByFormat()->SetNewLineAfterItem(false);
    source.HavingFormat()->SetIndentNestedConditions(0);
    source.WindowFormat()->SetNewLineBeforeComma(true);
    source.OrderByFormat()->SetNewLineAfterItem(false);
    source.ConditionalOperatorsFormat()->SetNewLineAfterWhen(true);
    source.ConditionalOperatorsFormat()->SetIndentBranch(6);

    // The copy changes many settings at several depths, yet the parent must hear of it once, so
    // Assign has to bracket all of its writes.
    TUpdateCounter parent;
    TSQLBuilderSelectFormat target(parent.Parent());
    target.Assign(&source);
    EXPECT_EQ(Describe(&target), Describe(&source));
    EXPECT_EQ(parent.Updates(), 1);

    target.Assign(&source); // nothing differs: nothing to report
    EXPECT_EQ(parent.Updates(), 1);
}

TEST(SelectFormatTest, AssignFromAnotherClassIsRefused) {
    TSQLBuilderItemsListFormat list(nullptr);
    TSQLBuilderConditionFormat condition(nullptr);
    TSQLConditionalOperatorsFormat conditional(nullptr);
    TSQLBuilderFromClauseFormat from(nullptr);
    TSQLBuilderSelectFormat select(nullptr);
    EXPECT_THROW(list.Assign(&condition), EqvConvertError);
    EXPECT_THROW(condition.Assign(&list), EqvConvertError);
    EXPECT_THROW(conditional.Assign(&from), EqvConvertError);
    EXPECT_THROW(from.Assign(&select), EqvConvertError);
    EXPECT_THROW(select.Assign(&conditional), EqvConvertError);
    // A null source is refused with the same error as an object of a foreign class.
    EXPECT_THROW(select.SetWhereFormat(nullptr), EqvConvertError);
    // The comparison with an untouched format shows that both refused copies into select left its
    // settings alone.
    const TSQLBuilderSelectFormat fresh(nullptr);
    EXPECT_EQ(Describe(&select), Describe(&fresh));
}

TEST(SelectFormatTest, DeepChangeReachesTheBuilderParentOncePerBracket) {
    TUpdateCounter parent;
    TSQLBuilder builder(parent.Parent());
    // This format lies three owners below the builder: main query format, from clause format, join
    // condition.
    TSQLBuilderConditionFormat* join =
        builder.MainQueryFormat()->FromClauseFormat()->JoinConditionFormat();

    join->SetNewLineBefore(nlTopmostOr);
    EXPECT_EQ(parent.Updates(), 1);

    // Three changes in two different query formats fall into one bracket: the count stays at 1
    // while it is open and becomes 2 at EndUpdate.
    builder.BeginUpdate();
    join->SetNewLineBefore(nlAllLogical);
    join->SetIndentNestedConditions(8);
    builder.FromSubQueryFormat()->SetIndentGlobal(2);
    EXPECT_EQ(parent.Updates(), 1);
    builder.EndUpdate();
    EXPECT_EQ(parent.Updates(), 2);
}

TEST(SelectFormatTest, EndOnNewLineWhenAnyCaseBreakIsSet) {
    for (int mask = 0; mask < 16; ++mask) {
        TSQLConditionalOperatorsFormat format(nullptr);
        // A masked bit such as 2, 4 or 8 converts to true. All four flags are written for each
        // mask because two of them are on by default; mask 6, for example, leaves just the breaks
        // after When and before Then.
        format.SetNewLineBeforeWhen(mask & 1);
        format.SetNewLineAfterWhen(mask & 2);
        format.SetNewLineBeforeThen(mask & 4);
        format.SetNewLineAfterThen(mask & 8);
        // This value has no setter call here: it follows from the four flags and is false for mask
        // 0 alone.
        EXPECT_EQ(format.NewLineBeforeEnd(), mask != 0) << mask;
    }
}

} // namespace
