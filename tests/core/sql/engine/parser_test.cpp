#include "test_parser.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/select_statement.h"
#include "platform/runtime/exceptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <thread>
#include <vector>

namespace {

// A scanner and parser over one text, with a helper list of ways standing at chosen
// tokens. Every test must give back every way point it made.
class ParserTest : public ::testing::Test {
protected:
    void SetUp() override { fLiveAtStart = TqvQBWayPointsCache::LivePoints(); }
    void TearDown() override {
        ways.reset();
        parser.reset();
        EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), fLiveAtStart);
    }

    void Open(const QString& text) {
        scanner = MakeScanner(text);
        parser = std::make_unique<TestParser>(scanner.get());
        ways = std::make_unique<TqvWayPointsList>();
    }

    // Adds a way whose last consumed token is tokenNum (-1: nothing consumed yet).
    void AddWayAt(int tokenNum, int data = 0) {
        TqvWayPoint* point = GlobalWayPointsCache().Get(nullptr, data);
        point->TokenNum = tokenNum;
        ways->Add(point);
    }

    std::vector<int> TokenNums() const {
        std::vector<int> nums;
        for (const TqvWayPoint* way : *ways)
            nums.push_back(way->TokenNum);
        return nums;
    }
    std::vector<int> Datas() const {
        std::vector<int> datas;
        for (const TqvWayPoint* way : *ways)
            datas.push_back(way->Data);
        return datas;
    }

    std::unique_ptr<TestScanner> scanner;
    std::unique_ptr<TestParser> parser;
    std::unique_ptr<TqvWayPointsList> ways;

private:
    int fLiveAtStart = 0;
};

using Nums = std::vector<int>;

} // namespace

TEST_F(ParserTest, ExpectStepsOverBlanksOnlyWhenSpacesAreAllowed) {
    Open(QStringLiteral("a \r\nb")); // a0 _1 eol2 b3 EOF4
    AddWayAt(-1);
    AddWayAt(0);
    parser->Expect(*ways, kIdent);
    EXPECT_EQ(TokenNums(), (Nums{0, 3}));
    EXPECT_EQ(parser->LastGoodToken(), 3);

    Open(QStringLiteral("a \r\nb"));
    scanner->SetAllowSpaces(false);
    AddWayAt(-1);
    AddWayAt(0);
    parser->Expect(*ways, kIdent);
    EXPECT_EQ(TokenNums(), (Nums{0}));
    EXPECT_EQ(parser->LastGoodToken(), 0);
}

TEST_F(ParserTest, ExpectStepsOverCommentsOnlyWhenCommentsAreAllowed) {
    Open(QStringLiteral("a/*c*/b")); // a0 comment1 b2
    AddWayAt(0);
    parser->Expect(*ways, kIdent);
    EXPECT_EQ(TokenNums(), (Nums{2}));

    Open(QStringLiteral("a/*c*/b"));
    scanner->SetAllowComments(false);
    AddWayAt(0);
    parser->Expect(*ways, kIdent);
    EXPECT_TRUE(ways->Empty());
    AddWayAt(0);
    parser->Expect(*ways, kComment); // the wanted kind is tested before stepping
    EXPECT_EQ(TokenNums(), (Nums{1}));
}

TEST_F(ParserTest, TrailingBlankFailsExpectWithoutSpacesButPassesTheFilter) {
    Open(QStringLiteral("a ")); // a0 _1 EOF2
    scanner->SetAllowSpaces(false);
    AddWayAt(0);
    EXPECT_TRUE(parser->FilterWaysByKind(*ways, qvTokenEof));
    parser->Expect(*ways, qvTokenEof);
    EXPECT_TRUE(ways->Empty());

    scanner->SetAllowSpaces(true);
    AddWayAt(0);
    parser->Expect(*ways, qvTokenEof);
    EXPECT_EQ(TokenNums(), (Nums{2}));
}

TEST_F(ParserTest, PartialTokenNeverSatisfiesExpect) {
    Open(QStringLiteral("! != !")); // !0 _1 !=2 _3 !4
    for (int at : {-1, 1, 3})
        AddWayAt(at);
    EXPECT_TRUE(parser->FilterWaysByKind(*ways, kNotEqual)); // partial is not looked at
    EXPECT_EQ(ways->Count(), 3);
    parser->Expect(*ways, kNotEqual);
    EXPECT_EQ(TokenNums(), (Nums{2}));
    EXPECT_EQ(parser->LastGoodToken(), 2);
}

TEST_F(ParserTest, EveryOperationLeavesAnEmptyListAlone) {
    Open(QStringLiteral("a"));
    static constexpr TqvKindSet kAny{0, 1, 2, kIdent};
    const int kinds[] = {kIdent};
    parser->Expect(*ways, kIdent);
    parser->AdvanceWays(*ways, 3);
    parser->DropEquivalentWays(*ways);
    EXPECT_FALSE(parser->FilterWaysByKinds(*ways, kAny));
    EXPECT_FALSE(parser->FilterWaysByKinds(*ways, std::span<const int>(kinds)));
    EXPECT_FALSE(parser->FilterWaysByKind(*ways, kIdent));
    EXPECT_FALSE(parser->ExcludeWaysByKinds(*ways, kAny));
    EXPECT_FALSE(parser->ExcludeWaysByKind(*ways, kIdent));
    EXPECT_FALSE(parser->ExcludeWaysBySecondKinds(*ways, kAny));
    EXPECT_FALSE(parser->ExcludeWaysByTexts(*ways, {QStringLiteral("a")}));
    EXPECT_TRUE(ways->Empty());
    EXPECT_EQ(parser->LastGoodToken(), -1);
}

TEST_F(ParserTest, FiltersStepOverSkippablesWhateverTheScannerAllows) {
    Open(QStringLiteral("a /*c*/\r\n b , 1")); // a0 _1 c2 eol3 _4 b5 _6 ,7 _8 1(9) EOF10
    scanner->SetAllowSpaces(false);
    scanner->SetAllowComments(false);
    for (int at : {-1, 0, 5, 7})
        AddWayAt(at);
    EXPECT_TRUE(parser->FilterWaysByKinds(*ways, TqvKindSet{kIdent, kNumber}));
    EXPECT_EQ(TokenNums(), (Nums{-1, 0, 7})); // filters never move a way

    EXPECT_TRUE(parser->ExcludeWaysByKind(*ways, kNumber));
    EXPECT_EQ(TokenNums(), (Nums{-1, 0}));

    // A listed skippable kind is found before it would be stepped over.
    EXPECT_TRUE(parser->FilterWaysByKind(*ways, qvTokenBlanks));
    EXPECT_EQ(TokenNums(), (Nums{0}));
    EXPECT_FALSE(parser->ExcludeWaysByKind(*ways, kComment));
}

TEST_F(ParserTest, ExcludeBySecondKindLooksPastTheFirstSignificantToken) {
    Open(QStringLiteral("a . b , c")); // a0 _1 .2 _3 b4 _5 ,6 _7 c8 EOF9
    for (int at : {-1, 3, 7, 8})
        AddWayAt(at);
    EXPECT_TRUE(parser->ExcludeWaysBySecondKinds(*ways, TqvKindSet{kDot, qvTokenEof}));
    // -1: a then "."; 3: b then ","; 7: c then EOF; 8: EOF then EOF again.
    EXPECT_EQ(TokenNums(), (Nums{3}));
}

TEST_F(ParserTest, ExcludeByTextsMatchesAnyTokenIncludingBlanks) {
    Open(QStringLiteral("x SELECT y")); // x0 _1 SELECT2 _3 y4
    for (int at : {-1, 0, 1, 2, 3})
        AddWayAt(at);
    EXPECT_TRUE(parser->ExcludeWaysByTexts(*ways, {QStringLiteral("select")}));
    EXPECT_EQ(TokenNums(), (Nums{-1, 2, 3}));
    EXPECT_TRUE(parser->ExcludeWaysByTexts(*ways, {QStringLiteral("Y")}, Qt::CaseSensitive));
    EXPECT_EQ(TokenNums(), (Nums{-1, 2, 3}));
    EXPECT_TRUE(parser->ExcludeWaysByTexts(*ways, {QStringLiteral(" ")}));
    EXPECT_EQ(TokenNums(), (Nums{-1, 3}));
    EXPECT_TRUE(parser->ExcludeWaysByTexts(*ways, {QStringLiteral("z"), QStringLiteral("Y")}));
    EXPECT_EQ(TokenNums(), (Nums{-1}));
}

// The integer-array forms, which scan the array linearly, agree with the set forms.
TEST_F(ParserTest, ArrayAndSetFormsAgree) {
    const QString text = QStringLiteral("a, 1 -- c\r\n. b!=2 ");
    const std::vector<std::vector<int>> kindLists = {{},
                                                     {kIdent},
                                                     {kNumber, kComma},
                                                     {qvTokenBlanks},
                                                     {kComment, kDot},
                                                     {qvTokenEof},
                                                     {kNotEqual, kIdent, qvTokenEol}};
    enum Op { kFilter, kExclude, kSecond };
    for (const auto& kinds : kindLists) {
        TqvKindSet set;
        for (int kind : kinds)
            set.Add(kind);
        for (Op op : {kFilter, kExclude, kSecond}) {
            Nums results[2];
            for (int form = 0; form < 2; ++form) {
                Open(text);
                const int count = scanner->Count();
                for (int at = -1; at < count; ++at)
                    AddWayAt(at);
                const std::span<const int> array(kinds);
                bool any = false;
                if (op == kFilter)
                    any = form ? parser->FilterWaysByKinds(*ways, array)
                               : parser->FilterWaysByKinds(*ways, set);
                else if (op == kExclude)
                    any = form ? parser->ExcludeWaysByKinds(*ways, array)
                               : parser->ExcludeWaysByKinds(*ways, set);
                else
                    any = form ? parser->ExcludeWaysBySecondKinds(*ways, array)
                               : parser->ExcludeWaysBySecondKinds(*ways, set);
                EXPECT_EQ(any, !ways->Empty());
                results[form] = TokenNums();
            }
            EXPECT_EQ(results[0], results[1]) << "op " << op << ", " << kinds.size() << " kinds";
        }
    }
}

TEST_F(ParserTest, AdvanceWaysRecordsADecisionInPlace) {
    Open(QStringLiteral("a"));
    AddWayAt(4, 7);
    AddWayAt(5, 8);
    TqvWayPoint* first = (*ways)[0];
    parser->AdvanceWays(*ways, 2);
    EXPECT_EQ(Datas(), (Nums{2, 2}));
    EXPECT_EQ(TokenNums(), (Nums{4, 5}));
    EXPECT_EQ((*ways)[0]->Parent, first);
    EXPECT_EQ(first->RefCount, 1); // held by its child only
    EXPECT_EQ((*ways)[0]->RefCount, 1);

    TqvWayPointsList exits;
    parser->AddAdvancedWays(exits, *ways, 0);
    EXPECT_EQ(exits.Count(), 2);
    EXPECT_EQ(exits[1]->Parent, (*ways)[1]);
    EXPECT_EQ(exits[1]->Data, 0);
    EXPECT_EQ((*ways)[1]->RefCount, 2);
    EXPECT_EQ(ways->Count(), 2);
}

// Short lists are compared pairwise, longer ones through per-token marks.
TEST_F(ParserTest, DropEquivalentWaysKeepsTheFirstWayForEachToken) {
    for (int copies : {1, 2}) {
        Open(QStringLiteral("a"));
        const int at[] = {3, 5, 3, -1, 5, 7, -1};
        for (int i = 0; i < 7 * copies; ++i)
            AddWayAt(at[i % 7], i);
        parser->SetPruneEquivalentWays(false);
        parser->DropEquivalentWays(*ways);
        EXPECT_EQ(ways->Count(), 7 * copies);

        parser->SetPruneEquivalentWays(true);
        parser->DropEquivalentWays(*ways);
        EXPECT_EQ(Datas(), (Nums{0, 1, 3, 5}));
        EXPECT_EQ(TokenNums(), (Nums{3, 5, -1, 7}));
        parser->DropEquivalentWays(*ways); // nothing left to drop, old marks forgotten
        EXPECT_EQ(Datas(), (Nums{0, 1, 3, 5}));
    }
}

// One pass does what CopyFrom, a filter and AdvanceWays do one after the other.
TEST_F(ParserTest, CopyAdvancedWaysFiltersAndRecordsInOnePass) {
    Open(QStringLiteral("a 1 b"));
    for (int at : {-1, 0, 1, 2, 3})
        AddWayAt(at, 9);
    TqvWayPointsList copy;
    EXPECT_TRUE(parser->CopyAdvancedWays(copy, *ways, kIdent, 4));
    Nums parents;
    for (const TqvWayPoint* way : copy) {
        EXPECT_EQ(way->Data, 4);
        parents.push_back(way->Parent->TokenNum);
    }
    EXPECT_EQ(parents, (Nums{-1, 2, 3})); // the ways before "a" and before "b"
    EXPECT_EQ(ways->Count(), 5);

    EXPECT_TRUE(parser->CopyAdvancedWays(copy, *ways, TqvKindSet{kNumber, qvTokenEof}, 2));
    EXPECT_EQ(copy.Count(), 2); // replaced: the way before "1" and the one at the end
    EXPECT_FALSE(parser->CopyAdvancedWays(copy, *ways, kFrom, 1));
    EXPECT_TRUE(copy.Empty());
    parser->CopyAdvancedWays(copy, *ways, 3);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_EQ(copy[4]->Parent, (*ways)[4]);
}

// A rule that left no way from a token is skipped there until the next pass.
TEST_F(ParserTest, RuleFailuresAreRememberedForOnePass) {
    Open(QStringLiteral("a b"));
    AddWayAt(0);
    TqvRuleStart start = parser->BeginRule(*ways, 7);
    EXPECT_FALSE(start.Skipped);
    EXPECT_EQ(start.Token, 0);
    parser->Expect(*ways, kNumber); // the rule's body fails
    parser->EndRule(*ways, 7, start);

    AddWayAt(0);
    AddWayAt(2);
    start = parser->BeginRule(*ways, 7);
    EXPECT_EQ(TokenNums(), (Nums{2}));                // the way at the failed token is dropped
    EXPECT_EQ(parser->BeginRule(*ways, 71).Token, 2); // another rule, another memo
    AddWayAt(0);
    EXPECT_EQ(parser->BeginRule(*ways, 71).Token, TqvRuleStart::kSeveral);

    ways->Clear();
    AddWayAt(0);
    parser->SetMemoizeFailedRules(false);
    EXPECT_EQ(parser->BeginRule(*ways, 7).Token, 0);
    parser->SetMemoizeFailedRules(true);
    EXPECT_TRUE(parser->BeginRule(*ways, 7).Skipped);
    AddWayAt(0);
    parser->BeginLookahead();
    EXPECT_FALSE(parser->BeginRule(*ways, 7).Skipped);
}

TEST_F(ParserTest, UnrollWayLaysOutTheChainRootFirst) {
    Open(QStringLiteral("a"));
    AddWayAt(-1, 0);
    for (int decision : {1, 12})
        parser->AdvanceWays(*ways, decision);
    TqvWayPoint* last = (*ways)[0];
    EXPECT_EQ(TqvBaseParser::UnrollWayStr(last), QStringLiteral("0112"));

    parser->UnrollWay(last);
    ASSERT_EQ(parser->Way().Count(), 3);
    EXPECT_EQ(parser->GetWayNode()->Data, 0);
    EXPECT_THROW(parser->CheckAllDecisionsConsumed(), EqvAssertionFailed);
    EXPECT_EQ(parser->GetWayNode()->Data, 1);
    EXPECT_EQ(parser->GetWayNode()->Data, 12);
    parser->CheckAllDecisionsConsumed();
    EXPECT_THROW(parser->GetWayNode(), EqvListError);
}

// The parser holds the winning way on its own once it is unrolled, and lets all of it go
// at once.
TEST_F(ParserTest, TheUnrolledWayLivesUntilItIsForgotten) {
    Open(QStringLiteral("a"));
    AddWayAt(-1, 0);
    for (int decision : {1, 2})
        parser->AdvanceWays(*ways, decision);
    const int live = TqvQBWayPointsCache::LivePoints();
    parser->UnrollWay((*ways)[0]);
    ways->Clear();
    EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live);
    EXPECT_EQ(parser->GetWayNode()->Data, 0);
    EXPECT_EQ(parser->Way().Count(), 3);
    parser->ForgetWay();
    EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live - 3);
    EXPECT_EQ(parser->Way().Count(), 0);
    EXPECT_THROW(parser->GetWayNode(), EqvListError);
}

TEST_F(ParserTest, AdvanceTokenAlwaysStepsOverSkippables) {
    Open(QStringLiteral(" a /*c*/\r\nb"));
    scanner->SetAllowSpaces(false);
    scanner->SetAllowComments(false);
    EXPECT_EQ(parser->AdvanceToken()->val, QStringLiteral("a"));
    EXPECT_EQ(parser->AdvanceToken()->val, QStringLiteral("b"));
    EXPECT_EQ(parser->Current()->val, QStringLiteral("b"));
    EXPECT_TRUE(parser->AdvanceToken()->IsEof());
    EXPECT_TRUE(parser->AdvanceToken()->IsEof());
}

TEST_F(ParserTest, RunBuildsTheWinningWay) {
    Open(QStringLiteral("select a, 1 /* x */,\r\n b FROM t -- end"));
    EXPECT_EQ(parser->ParseStmt(), QStringLiteral("SELECT id:a,num:1,id:b FROM t"));
    EXPECT_EQ(TqvBaseParser::UnrollWayStr(parser->Way()[parser->Way().Count() - 1]),
              QStringLiteral("00111001"));
}

TEST_F(ParserTest, FailedRunReportsTheFirstTokenAfterTheFurthestMatch) {
    struct Case {
        const char* text;
        int badToken;
        const char* badText;
    } cases[] = {
        {"", 0, "EOF"},                    // nothing matched at all
        {"select a from t x", 8, "x"},     // complete statement, then one extra word
        {"select a ,  ", 6, "EOF"},        // blanks after the furthest match skipped
        {"select a from /*c*/ 7", 8, "7"}, // comments too
        {"select a b", 4, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Open(QString::fromLatin1(c.text));
        EXPECT_EQ(parser->ParseStmt(), std::nullopt);
        EXPECT_EQ(parser->BadToken(), c.badToken);
        EXPECT_EQ(scanner->GetToken(parser->BadToken())->val, QString::fromLatin1(c.badText));
    }
}

TEST_F(ParserTest, LowerAlternativeWinsAnAmbiguousText) {
    Open(QStringLiteral("a b"));
    EXPECT_EQ(parser->ParseAmb(), QStringLiteral("ab"));
    EXPECT_EQ(TqvBaseParser::UnrollWayStr(parser->Way()[parser->Way().Count() - 1]),
              QStringLiteral("00"));
    Open(QStringLiteral("a"));
    EXPECT_EQ(parser->ParseAmb(), QStringLiteral("a"));
    EXPECT_EQ(parser->RunLookahead([&](TqvWayPointsList& w) { parser->ambWayCalc(w); }), true);
    EXPECT_EQ(parser->RunLookahead([&](TqvWayPointsList& w) { parser->stmtWayCalc(w); }), false);
}

// Pruning changes neither the winner, the tree nor the reported token; it only keeps
// the lists small.
TEST_F(ParserTest, PruningKeepsResultsAndShrinksTheLists) {
    const QString texts[] = {QStringLiteral("a b c d e f g h i j k l"),
                             QStringLiteral("a b c d e f g h i j k 7")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        QString winners[2], trees[2];
        int bad[2] = {0, 0}, maxWays[2] = {0, 0};
        for (int prune = 0; prune < 2; ++prune) {
            Open(text);
            parser->SetPruneEquivalentWays(prune == 1);
            const std::optional<QString> tree = parser->ParseChain();
            trees[prune] = tree.value_or(QStringLiteral("<none>"));
            winners[prune] =
                tree ? TqvBaseParser::UnrollWayStr(parser->Way()[parser->Way().Count() - 1])
                     : QString();
            bad[prune] = tree ? -1 : parser->BadToken();
            maxWays[prune] = parser->maxWays;
        }
        EXPECT_EQ(trees[0], trees[1]);
        EXPECT_EQ(winners[0], winners[1]);
        EXPECT_EQ(bad[0], bad[1]);
        EXPECT_GT(maxWays[0], 4000);
        EXPECT_LE(maxWays[1], 13);
    }
}

TEST_F(ParserTest, FailingBuildGivesEverythingBack) {
    Open(QStringLiteral("select a"));
    EXPECT_THROW(parser->Run([&](TqvWayPointsList& w) { parser->stmtWayCalc(w); },
                             []() -> std::optional<QString> {
                                 throw EqvException(QStringLiteral("build failed"));
                             }),
                 EqvException);
    // A build that leaves decisions unread is a programming error.
    EXPECT_THROW(parser->Run([&](TqvWayPointsList& w) { parser->stmtWayCalc(w); },
                             [&] { return std::optional<QString>(parser->item()); }),
                 EqvAssertionFailed);
}

// A thread keeps the room for decisions of its last parser for the next one. A parser
// that a thread-local object holds may go after that room at the thread's end (a static
// one after it at exit): it then frees its own room, and the room kept is freed once.
TEST(ParserLifetimeTest, AParserThatOutlivesItsThreadsSpareRoomFreesEachRoomOnce) {
    const auto run = [] {
        std::thread worker([] {
            struct THeld {
                std::unique_ptr<TestScanner> Scanner;
                std::unique_ptr<TestParser> Parser;
            };
            thread_local THeld held; // made before the thread's first parser, so freed after
            held.Scanner =
                MakeScanner(QStringLiteral("select a") + QStringLiteral(", a").repeated(500));
            held.Parser = std::make_unique<TestParser>(held.Scanner.get());
            {
                const std::unique_ptr<TestScanner> scanner =
                    MakeScanner(QStringLiteral("select a"));
                TestParser first(scanner.get());
                first.ParseStmt(); // its room is kept for the next parser
            }
            held.Parser->ParseStmt(); // more room than the one kept
        });
        worker.join();
        std::_Exit(EXIT_SUCCESS); // the thread's end was the test; no exit handlers
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(EXIT_SUCCESS), "");
}

TEST_F(ParserTest, BaseEntryPointsAreAbstract) {
    Open(QStringLiteral("a"));
    TqvBaseParser& base = *parser;
    EXPECT_THROW(base.ParseSelectWayCalc(*ways), EqvException);
    EXPECT_THROW(base.ParseSelect(), EqvException);
    EXPECT_THROW(base.ParseExpressionsListWayCalc(*ways), EqvException);
    EXPECT_THROW(base.ParseExpressionsList(), EqvException);
    EXPECT_TRUE(base.StrictLogicalExpressions());
    EXPECT_FALSE(base.AllowBooleanConstants());
    EXPECT_TRUE(base.DoubleQuotedIdentifiers);
    EXPECT_TRUE(base.PruneEquivalentWays());
    EXPECT_EQ(base.ServerVersion, 0);
    EXPECT_EQ(base.SQLContext(), nullptr);
}
