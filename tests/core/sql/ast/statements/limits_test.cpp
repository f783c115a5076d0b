/*
 * Checks the text of the row-limiting clauses: Fetch First, Limit, Offset, Top, First and Rows.
 * The fixture's helpers turn a few flags into a node with fixed numbers, so an expected string
 * such as "Limit 20, 10" shows which value went where. Some helpers also set parts that a clause
 * leaves out of its text, to prove that they stay unwritten. Two further tests cover keyword case
 * and the order of child nodes.
 */
#include "statement_test_fixture.h"

#include "core/sql/ast/statements/limits.h"

#include <type_traits>
#include <utility>
#include <vector>

class LimitsTest : public StatementTest {
protected:
    // Without ACount the count stays unset, which gives the singular "Row" and no number; with it
    // the text has "5 Rows".
    std::unique_ptr<TastNode> Fetch(bool ACount, bool APercent, bool AWithTies) {
        auto fetch = TSQLFetchFirstClause::Create(Context());
        if (ACount)
            fetch->SetCount(Num("5"));
        fetch->Percent = APercent;
        fetch->WithTies = AWithTies;
        return fetch;
    }
    template <class T>
    std::unique_ptr<TastNode> Limit(bool ALimit, bool AOffset) {
        auto limit = T::Create(Context());
        if (ALimit)
            limit->SetLimit(Num("10"));
        // The offset call is compiled only for types derived from TSQLOffsetLimit. For plain
        // TSQLLimit the branch is discarded, so AOffset has no effect there instead of failing to
        // compile.
        if constexpr (std::is_base_of_v<TSQLOffsetLimit, T>)
            if (AOffset)
                limit->SetOffset(Num("20"));
        return limit;
    }
    template <class T>
    std::unique_ptr<TastNode> Top(bool AStart, bool AWithTies) {
        // The count is set in every case, while start and ties are optional. Ties are a child node
        // here, not a flag as in Fetch and Rows.
        auto top = T::Create(Context());
        top->SetCount(Num("3"));
        if (AStart)
            top->SetStart(Num("7"));
        if (AWithTies)
            top->SetWithTies(TSQLSubQueryTopWithTies::Create(Context()));
        return top;
    }
    std::unique_ptr<TastNode> FirstSkip(bool ACount, bool ASkip) {
        auto first = TSQLSubQueryFirstSkipClause::Create(Context());
        if (ACount)
            first->SetCount(Num("3"));
        if (ASkip)
            first->SetSkip(Num("9"));
        // Set on every node, although none of the expected First texts contains With Ties.
        first->SetWithTies(TSQLSubQueryTopWithTies::Create(Context()));
        return first;
    }
    std::unique_ptr<TastNode> Rows(bool AToBy, bool APercent, bool AWithTies,
                                   TSQLRowsRangeWord AWord = TSQLRowsRangeWord::Implied) {
        // ToByWord is Implied unless the caller names a word. The word then follows Percent:
        // Rows(true, true, false) gives "By 4 Percent" and Rows(true, false, true) gives "To 4".
        // Without a second number no word is written at all.
        auto rows = TSQLSubQueryRowsClause::Create(Context());
        rows->SetCount(Num("1"));
        if (AToBy)
            rows->SetToBy(Num("4"));
        rows->ToByWord = AWord;
        rows->Percent = APercent;
        rows->WithTies = AWithTies;
        // The inherited WITH TIES node is never written by ROWS.
        rows->SetWithTies(TSQLSubQueryTopWithTies::Create(Context()));
        return rows;
    }
};

TEST_F(LimitsTest, EveryRowLimitWritesItsForm) {
    auto offset = TSQLOffset::Create(Context());
    offset->SetOffset(Num("2"));
    auto resultOffset = TSQLResultOffsetClause::Create(Context());
    resultOffset->SetCount(Num("2"));

    // The pairs hold unique_ptr and cannot be copied, so the cases are added one by one instead of
    // through an initializer list.
    std::vector<std::pair<const char*, std::unique_ptr<TastNode>>> cases;
    cases.emplace_back("Fetch First Row Only", Fetch(false, false, false));
    cases.emplace_back("Fetch First 5 Rows With Ties", Fetch(true, false, true));
    cases.emplace_back("Fetch First 5 Percent Rows Only", Fetch(true, true, false));
    cases.emplace_back("Limit All", Limit<TSQLLimit>(false, false));
    cases.emplace_back("Limit 10", Limit<TSQLLimit>(true, false));
    cases.emplace_back("Limit 20, 10", Limit<TSQLOffsetLimit>(true, true));
    cases.emplace_back("Limit All Offset 20", Limit<TSQLLimitOffset>(false, true));
    cases.emplace_back("Limit 10 Offset 20", Limit<TSQLLimitOffset>(true, true));
    cases.emplace_back("Offset 2", std::move(offset));
    cases.emplace_back("Offset 2 Rows", std::move(resultOffset));
    cases.emplace_back("Top 3", Top<TSQLSubQueryTopRows>(false, false));
    cases.emplace_back("Top 3 Start At 7 With Ties", Top<TSQLSubQueryTopRows>(true, true));
    // The start value is set but the percent form does not write it, unlike the row form above.
    cases.emplace_back("Top 3 Percent", Top<TSQLSubQueryTopPercent>(true, false));
    cases.emplace_back("Top 3 Percent With Ties", Top<TSQLSubQueryTopPercent>(false, true));
    // Skip depends on the count: with no count, the 9 is left out as well and only "First"
    // remains.
    cases.emplace_back("First", FirstSkip(false, true));
    cases.emplace_back("First 3 Skip 9", FirstSkip(true, true));
    cases.emplace_back("Rows 1 By 4 Percent", Rows(true, true, false));
    cases.emplace_back("Rows 1 To 4 With Ties", Rows(true, false, true));
    cases.emplace_back("Rows 1", Rows(false, false, false));
    // A word that was written stays, whatever PERCENT says.
    cases.emplace_back("Rows 1 By 4", Rows(true, false, false, TSQLRowsRangeWord::By));
    cases.emplace_back("Rows 1 To 4 Percent", Rows(true, true, false, TSQLRowsRangeWord::To));
    for (const auto& [expected, node] : cases) {
        SCOPED_TRACE(expected);
        ExpectTextAndCopies(node.get(), QString::fromLatin1(expected));
    }
}

TEST_F(LimitsTest, KeywordsFollowTheBuilderCase) {
    // Affects later writes only, and the nodes need no change: the same trees that gave "Limit
    // All" and "Fetch First Row Only" now come out in capitals.
    Builder()->SetKeywordFormat(akfUpperCase);
    EXPECT_EQ(Text(Limit<TSQLLimit>(false, false).get()), "LIMIT ALL");
    EXPECT_EQ(Text(Fetch(false, false, false).get()), "FETCH FIRST ROW ONLY");
}

// Top sets the ties node last, after count and start, yet it is the first child, so the order
// comes from the class and not from the setter calls. The size is asserted first because the next
// check indexes the list.
TEST_F(LimitsTest, TopChildrenPutWithTiesFirst) {
    auto top = Top<TSQLSubQueryTopRows>(true, true);
    TastNodeBaseList children;
    top->GetMyChildren(children);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_TRUE(qvAstCast<TSQLSubQueryTopWithTies>(children[0]));
}
