#include "qt_print.h"
#include "tests/core/sql/grammar/test_parser.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

enum class TqvTestEntry {
    Statement,
    Expression,
    Condition,
    Probe,
    Option,
    EmptyFirst,
    EmptyLast,
    EmptyTwice,
    Pair,
    RowPair,
    KeywordOrCall
};

struct TqvParseOutcome {
    bool Parsed = false;
    QString Way;       // the winner's decisions
    QString Tree;      // of a parse
    int BadToken = -1; // of a failure
    QString BadText;

    bool operator==(const TqvParseOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TqvParseOutcome& outcome) {
    if (outcome.Parsed)
        return out << "way " << outcome.Way.toStdString() << " tree " << outcome.Tree.toStdString();
    return out << "failed at " << outcome.BadToken << " '" << outcome.BadText.toStdString() << "'";
}

struct TqvParseSettings {
    bool Prune = true;
    bool Strict = true;
    bool Memoize = true;
    bool SingleWay = true;
    bool Deep = true;
    bool OnePass = false; // RunInOnePass rather than Run

    // The lookahead as the grammar states it: every list through the general shapes,
    // nothing pruned or remembered.
    static TqvParseSettings Plain(bool strict = true) {
        return {false, strict, false, false, false, false};
    }
    // Every combination of the lookahead's shortcuts and the single pass, numbered by
    // their bits.
    static TqvParseSettings Shortcuts(int bits, bool strict = true) {
        return {(bits & 1) != 0, strict,          (bits & 2) != 0,
                (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
    }
};

using TqvWayCalcOperation = void (TqvGrammarTestParser::*)(TqvWayPointsList&);
using TqvBuildOperation = TqvTestNodePtr (TqvGrammarTestParser::*)();

std::pair<TqvWayCalcOperation, TqvBuildOperation> Operations(TqvTestEntry entry) {
    using P = TqvGrammarTestParser;
    switch (entry) {
    case TqvTestEntry::Statement:
        return {&P::ParseStatementWayCalc, &P::ParseStatement};
    case TqvTestEntry::Expression:
        return {&P::ParseExpressionNodeWayCalc, &P::ParseExpressionNode};
    case TqvTestEntry::Condition:
        return {&P::ParseConditionNodeWayCalc, &P::ParseConditionNode};
    case TqvTestEntry::Probe:
        return {&P::ParseProbeWayCalc, &P::ParseProbe};
    case TqvTestEntry::Option:
        return {&P::ParseOptionFormWayCalc, &P::ParseOptionForm};
    case TqvTestEntry::EmptyFirst:
        return {&P::ParseEmptyFirstFormWayCalc, &P::ParseEmptyFirstForm};
    case TqvTestEntry::EmptyLast:
        return {&P::ParseEmptyLastFormWayCalc, &P::ParseEmptyLastForm};
    case TqvTestEntry::EmptyTwice:
        return {&P::ParseEmptyTwiceFormWayCalc, &P::ParseEmptyTwiceForm};
    case TqvTestEntry::Pair:
        return {&P::ParsePairFormWayCalc, &P::ParsePairForm};
    case TqvTestEntry::RowPair:
        return {&P::ParseRowPairFormWayCalc, &P::ParseRowPairForm};
    case TqvTestEntry::KeywordOrCall:
        return {&P::ParseKeywordOrCallFormWayCalc, &P::ParseKeywordOrCallForm};
    }
    return {};
}

TqvParseOutcome Parse(const QString& text, TqvTestEntry entry = TqvTestEntry::Statement,
                      TqvParseSettings settings = {}) {
    auto scanner = TqvBaseScanner::Create<TqvGrammarTestScanner>();
    scanner->Init(text);
    TqvGrammarTestParser parser(scanner.get(), nullptr);
    parser.SetPruneEquivalentWays(settings.Prune);
    parser.SetMemoizeFailedRules(settings.Memoize);
    parser.SetSingleWayLookahead(settings.SingleWay);
    parser.SetPredictDeeply(settings.Deep);
    parser.SetStrictLogicalExpressions(settings.Strict);
    parser.SetRecordDecisions(true);
    const auto [wayCalc, build] = Operations(entry);
    const auto lookahead = [&](TqvWayPointsList& ways) { (parser.*wayCalc)(ways); };
    const auto buildTree = [&] { return (parser.*build)(); };
    TqvTestNodePtr tree = settings.OnePass ? parser.RunInOnePass(lookahead, buildTree)
                                           : parser.Run(lookahead, buildTree);
    TqvParseOutcome outcome;
    if (!tree) {
        outcome.BadToken = parser.BadToken();
        outcome.BadText = scanner->GetToken(outcome.BadToken)->val;
        return outcome;
    }
    outcome.Parsed = true;
    for (int decision : parser.Decisions())
        outcome.Way += QString::number(decision);
    outcome.Tree = tree->Dump();
    return outcome;
}

QString Tree(const QString& text, TqvTestEntry entry = TqvTestEntry::Statement,
             TqvParseSettings settings = {}) {
    const TqvParseOutcome outcome = Parse(text, entry, settings);
    return outcome.Parsed ? outcome.Tree : QStringLiteral("failed at '%1'").arg(outcome.BadText);
}

// Brackets around a core, depth deep.
QString Nested(const QString& core, int depth) {
    return QString(depth, QLatin1Char('(')) + core + QString(depth, QLatin1Char(')'));
}

TEST(GeneratedParser, BuildsTrees) {
    const struct {
        const char* Text;
        const char* Tree;
    } cases[] = {
        {"select", "(statement (select))"},
        {";; select * ;", "(statement (select (star)))"},
        {"select distinct a, t.b x from t, u as v",
         "(statement (select 'distinct' (name 'a') (alias 'x' (column (part 't') (part 'b'))) "
         "(from (table 't') (table 'u' (alias 'v')))))"},
        {"select 1 + 2 * -x", "(statement (select (+ (constant '1') (* (constant '2') (negate "
                              "(name 'x'))))))"},
        {"select upper('a') from t where a = 1 and not b < 2 or c like 'x%'",
         "(statement (select (function 'upper' (constant ''a'')) (from (table 't')) (where (or "
         "(and (compare '=' (name 'a') (constant '1')) (not (compare '<' (name 'b') (constant "
         "'2')))) (like (name 'c') (constant ''x%''))))))"},
        {"select a where a not in (1, 2)",
         "(statement (select (name 'a') (where (in 'not' (name 'a') (constant '1') (constant "
         "'2')))))"},
        {"select a union all (select b except select c) except select d",
         "(statement (select (name 'a')) (brackets 'union all' (select (name 'b')) (select "
         "'except' "
         "(name 'c'))) (select 'except' (name 'd')))"},
        {"select ((a)) where ((a = 1))",
         "(statement (select (brackets (brackets (name 'a'))) (where (brackets (brackets "
         "(compare '=' (name 'a') (constant '1')))))))"},
        {"select ((select 1))", "(statement (select (brackets (subquery (select (constant "
                                "'1'))))))"},
        {"select a -- a comment\n from t", "(statement (select (name 'a') (from (table 't'))))"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Tree(test.Text), test.Tree) << test.Text;
}

// Where two readings of a text complete, the earlier alternative wins.
TEST(GeneratedParser, TheLowerAlternativeWinsAnAmbiguousText) {
    // a lone name is a name (alternative 3) and a one-part column (alternative 4)
    EXPECT_EQ(Tree("a", TqvTestEntry::Expression), "(name 'a')");
    EXPECT_EQ(Parse("a", TqvTestEntry::Expression).Way, "0300");
    // a bracketed query is a bracketed expression holding a scalar query (alternative 0)
    // and a scalar query of a bracketed query (alternative 1)
    EXPECT_EQ(Tree("((select 1))", TqvTestEntry::Expression),
              "(brackets (subquery (select (constant '1'))))");
}

TEST(GeneratedParser, ReportsTheTokenAfterTheFurthestMatch) {
    const struct {
        const char* Text;
        int BadToken;
        const char* BadText;
    } cases[] = {
        {"", 0, "EOF"},
        {"  -- only a comment", 2, "EOF"},
        // complete up to an extra word
        {"select a from t where a = 1 b", 16, "b"},
        // a partial token of the right kind never matches
        {"select 'abc", 2, "'abc"},
        {"select a from t where a = 'abc", 14, "'abc"},
        {"select (a", 4, "EOF"},
        // a word that reads like a clause is not taken as an alias
        {"select a limit", 4, "limit"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        const TqvParseOutcome outcome = Parse(test.Text);
        EXPECT_FALSE(outcome.Parsed) << outcome;
        EXPECT_EQ(outcome.BadToken, test.BadToken);
        EXPECT_EQ(outcome.BadText, test.BadText);
    }
    EXPECT_EQ(Tree("select 'abc'"), "(statement (select (constant ''abc'')))");
    EXPECT_EQ(Tree("select a lim"), "(statement (select (alias 'lim' (name 'a'))))");
}

TEST(GeneratedParser, RecordsDecisionsAsWritten) {
    const struct {
        TqvTestEntry Entry;
        const char* Text;
        const char* Way;
    } cases[] = {
        // the root's 0, the option's 1, the thirteenth function name's 12
        {TqvTestEntry::Probe, "upper", "0112"},
        {TqvTestEntry::Probe, "abs", "010"},
        {TqvTestEntry::Probe, "", "00"},
        // [X], ( | X ) and ( X | ) differ in their numbers
        {TqvTestEntry::Option, "all", "01"},
        {TqvTestEntry::Option, "", "00"},
        {TqvTestEntry::EmptyFirst, "all", "01"},
        {TqvTestEntry::EmptyFirst, "", "00"},
        {TqvTestEntry::EmptyLast, "all", "00"},
        {TqvTestEntry::EmptyLast, "", "01"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        for (bool onePass : {false, true}) {
            TqvParseSettings settings;
            settings.OnePass = onePass;
            const TqvParseOutcome outcome = Parse(test.Text, test.Entry, settings);
            EXPECT_TRUE(outcome.Parsed) << onePass;
            EXPECT_EQ(outcome.Way, test.Way) << onePass;
        }
    }
    EXPECT_EQ(Tree("all", TqvTestEntry::EmptyLast), "(emptyLast 'taken')");
}

TEST(GeneratedParser, SemanticPredicatesAndResolversSteerTheWays) {
    // only without strict logical expressions may the left operand be left out; a NOT
    // before LIKE then belongs to the predicate
    EXPECT_EQ(Tree("not like 'x'", TqvTestEntry::Condition), "failed at 'not'");
    EXPECT_EQ(Tree("not like 'x'", TqvTestEntry::Condition, {true, false}),
              "(like 'not' (constant ''x''))");
    EXPECT_EQ(Tree("not a like 'x'", TqvTestEntry::Condition, {true, false}),
              "(not (like (name 'a') (constant ''x'')))");
    EXPECT_EQ(Tree("= 1", TqvTestEntry::Condition, {true, false}), "(compare '=' (constant '1'))");
}

// Whether a single pass builds the text without handing a decision to the lookahead.
bool SettledInOnePass(const QString& text, TqvTestEntry entry) {
    auto scanner = TqvBaseScanner::Create<TqvGrammarTestScanner>();
    scanner->Init(text);
    TqvGrammarTestParser parser(scanner.get(), nullptr);
    const auto [wayCalc, build] = Operations(entry);
    const TqvTestNodePtr tree =
        parser.RunInOnePass([&](TqvWayPointsList& ways) { (parser.*wayCalc)(ways); },
                            [&] { return (parser.*build)(); });
    return tree && parser.Way().Empty();
}

// The way points a single pass makes reading the text: none where no decision asks the
// group's own lookahead.
long long PointsMadeInOnePass(const QString& text, TqvTestEntry entry) {
    const long long before = TqvQBWayPointsCache::CreatedPoints();
    SettledInOnePass(text, entry);
    return TqvQBWayPointsCache::CreatedPoints() - before;
}

// Where two alternatives may read nothing, both stand at the same token and the earlier
// one's way wins; a single pass takes it at once, without following either.
TEST(GeneratedParser, AnAlternativeReadingNothingLosesToAnEarlierOneThatMay) {
    const struct {
        const char* Text;
        const char* Tree;
    } cases[] = {
        {"select", "(emptyTwice 'empty')"},
        {"all select", "(emptyTwice 'all')"},
        {"distinct select", "(emptyTwice 'empty' (distinct))"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        EXPECT_EQ(Tree(test.Text, TqvTestEntry::EmptyTwice), test.Tree);
        TqvParseSettings onePass;
        onePass.OnePass = true;
        EXPECT_EQ(Parse(test.Text, TqvTestEntry::EmptyTwice, onePass),
                  Parse(test.Text, TqvTestEntry::EmptyTwice, TqvParseSettings::Plain()));
        EXPECT_EQ(PointsMadeInOnePass(test.Text, TqvTestEntry::EmptyTwice), 0);
    }
}

// Another expression can follow an expression in the pair form, so wherever an expression
// ends, the tokens ahead alone cannot tell "- 2" going on with it from "- 2" starting the
// next one. A single pass asks what follows the calls that led to the expression and
// settles all but the texts that really read both ways, with the lookahead's tree.
TEST(GeneratedParser, ASinglePassDecidesByWhereTheRuleWasCalled) {
    const struct {
        TqvTestEntry Entry;
        const char* Text;
        const char* Tree;
        bool Settled;
    } cases[] = {
        {TqvTestEntry::Statement, "select 1 - 2 from t",
         "(statement (select (- (constant '1') (constant '2')) (from (table 't'))))", true},
        {TqvTestEntry::Statement, "select 1 - 2, 3 + -4",
         "(statement (select (- (constant '1') (constant '2')) (+ (constant '3') (negate "
         "(constant '4')))))",
         true},
        {TqvTestEntry::Expression, "1 - 2", "(- (constant '1') (constant '2'))", true},
        // the pair's first expression ends where no second one could follow it
        {TqvTestEntry::Pair, "all 1 - 2", "(pair (constant '1') (negate (constant '2')))", true},
        {TqvTestEntry::Pair, "all 1 + 2 3",
         "(pair (+ (constant '1') (constant '2')) (constant '3'))", true},
        // both readings complete: the lookahead settles it, the earlier path (another pass) wins
        {TqvTestEntry::Pair, "all 1 - 2 - 3",
         "(pair (- (constant '1') (constant '2')) (negate (constant '3')))", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        TqvParseSettings onePass;
        onePass.OnePass = true;
        const TqvParseOutcome built = Parse(test.Text, test.Entry, onePass);
        EXPECT_EQ(built.Tree, test.Tree);
        EXPECT_EQ(built, Parse(test.Text, test.Entry, TqvParseSettings::Plain()));
        EXPECT_EQ(SettledInOnePass(test.Text, test.Entry), test.Settled);
    }
}

// A word that is a keyword and a function's name before a bracket reads both ways until
// the bracket closes, past the end of the keyword's rule. A single pass reads on from the
// group, into the rule that calls that rule, until the readings meet (the lookahead keeps
// the one of the earlier path there: the call's) or one dies, at the latest at the end of
// the text, and decides as the lookahead over the whole text does.
TEST(GeneratedParser, ASinglePassReadsOnPastAGroupUntilItsReadingsMeet) {
    const struct {
        const char* Text;
        const char* Tree;
        bool Settled;
    } cases[] = {
        {"all distinct (1)", "(keywordOrCall (call (constant '1')))", true},
        {"all distinct (1), distinct (2)",
         "(keywordOrCall (call (constant '1')) (call (constant '2')))", true},
        // the call cannot go on with "+": its reading dies at the operator
        {"all distinct (1) + 2",
         "(keywordOrCall 'distinct' (+ (brackets (constant '1')) (constant '2')))", true},
        // neither reading closes the bracket: no tree, and the two passes report where
        {"all distinct (1", "", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        TqvParseSettings onePass;
        onePass.OnePass = true;
        const TqvParseOutcome built = Parse(test.Text, TqvTestEntry::KeywordOrCall, onePass);
        EXPECT_EQ(built.Tree, test.Tree);
        EXPECT_EQ(built, Parse(test.Text, TqvTestEntry::KeywordOrCall, TqvParseSettings::Plain()));
        EXPECT_EQ(SettledInOnePass(test.Text, TqvTestEntry::KeywordOrCall), test.Settled);
    }
}

// Neither pruning equivalent ways, nor skipping rules known to fail, nor the single-way
// forms with or without their deeper prediction, nor building in a single pass may
// change the winner, the tree or the error position: every combination answers as the
// plain lookahead does.
TEST(GeneratedParser, LookaheadShortcutsChangeNoResult) {
    QStringList texts = {
        "select a, b c from t x, u where a = 1 or not (b like 'x' and c in (1, 2, 3))",
        "select a union select b except all (select c union (select d))",
        "select a from t where a = 1 b",
        "select sum(a) + count(b) * 2 from t",
        "select ((a)) + ((select b)) where ((a) = (1))",
        "select a from t where (a = 1",
        "select 'abc",
        // a bracket opens paths that die at once and one that fails only further on
        "select (a + 1 from t",
        "select (select a from t",
        "select a where (a + 1 = 2",
        "select a where ((a) + (b) * (c)) in (1, (2)) and (a) = (b",
    };
    for (int depth : {1, 2, 5, 9}) {
        texts << "select " + Nested("select 1", depth);
        texts << "select " + Nested("a", depth) + " from t";
        texts << "select a where " + Nested("a = 1", depth);
        texts << "select a where " + Nested("a", depth) + " = 1";
        texts << Nested("select a", depth) + " union " + Nested("select b", depth);
        texts << "select " + Nested("select 1", depth) + ")"; // one bracket too many
        texts << "select a where " + Nested("a = 1", depth) + " b";
        texts << "select a where " + Nested("a = (select b where (b in (1", depth) + ", 2";
        texts << "select " + Nested("1 + (select a from t) * 2", depth) + " x from t";
    }
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        for (TqvTestEntry entry : {TqvTestEntry::Statement, TqvTestEntry::Expression}) {
            const TqvParseOutcome plain = Parse(text, entry, TqvParseSettings::Plain());
            for (int bits = 1; bits < 32; ++bits)
                EXPECT_EQ(Parse(text, entry, TqvParseSettings::Shortcuts(bits)), plain) << bits;
        }
    }
}

// A path that opens a bracket around a sub-query is read no further than a few tokens
// before it is followed. Its reading dies right at that limit or just past it, or reads a
// sub-query that ends within it or runs past it, and texts that fail inside: every one
// answers as the plain lookahead does, and a text with one reading needs no lookahead
// over the whole text.
TEST(GeneratedParser, BracketsAroundASubQueryReadBrieflyAnswerAsThePlainLookahead) {
    for (int depth = 2; depth <= 7; ++depth) {
        const struct {
            QString Text;
            bool OneReading;
        } cases[] = {
            {"select " + Nested("a", depth) + " + 1", true},
            {"select " + Nested("a + 1", depth) + " * 2 from t", true},
            {"select " + Nested("select a from t", depth), false},
            {"select " + Nested("select a", depth) + " + 1", false},
            {"select " + QString(depth, QLatin1Char('(')) + "a +", false},
            {"select " + QString(depth, QLatin1Char('(')) + "select", false},
            {"select " + Nested("a", depth) + ")", false},
        };
        for (const auto& test : cases) {
            SCOPED_TRACE(test.Text.toStdString());
            const TqvParseOutcome plain =
                Parse(test.Text, TqvTestEntry::Statement, TqvParseSettings::Plain());
            for (int bits = 1; bits < 32; ++bits)
                EXPECT_EQ(
                    Parse(test.Text, TqvTestEntry::Statement, TqvParseSettings::Shortcuts(bits)),
                    plain)
                    << bits;
            if (test.OneReading) {
                EXPECT_TRUE(SettledInOnePass(test.Text, TqvTestEntry::Statement));
            }
        }
    }
}

// A path told apart only past its close bracket is dropped by a single pass from the token
// after the matching close: brackets inside, texts whose brackets never close or hold a
// token no way can take, and texts that fail after the close all answer as the plain
// lookahead does.
TEST(GeneratedParser, PathsToldApartPastTheirBracketAnswerAsThePlainLookahead) {
    const struct {
        const char* Text;
        const char* Tree; // empty where the text does not parse
    } cases[] = {
        {"(1 + 2) * 3", "(* (brackets (+ (constant '1') (constant '2'))) (constant '3'))"},
        {"((1)) - (2)", "(- (brackets (brackets (constant '1'))) (brackets (constant '2')))"},
        {"(1, 2) like (3)", "(like (pair (constant '1') (constant '2')) (constant '3'))"},
        {"((1), (2 * (3))) like ((4))",
         "(like (pair (brackets (constant '1')) (brackets (* (constant '2') (brackets (constant "
         "'3'))))) (brackets (constant '4')))"},
        {"(1) like (2)", ""},
        {"(1, 2)", ""},
        {"(1, 2) like", ""},
        {"(1, 2) like (3", ""},
        {"(1 + (2, 3)) like (4)", ""},
        {"(1, 'abc) like (2)", ""},
        {"(1, 2", ""},
        {"((1, 2) like (3))", ""},
        {"(1 + 2) like (3)", ""},
        {"(1 + 2) 3", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Text);
        const TqvParseOutcome plain =
            Parse(test.Text, TqvTestEntry::RowPair, TqvParseSettings::Plain());
        EXPECT_EQ(plain.Tree.toStdString(), test.Tree);
        for (int bits = 1; bits < 32; ++bits)
            EXPECT_EQ(Parse(test.Text, TqvTestEntry::RowPair, TqvParseSettings::Shortcuts(bits)),
                      plain)
                << bits;
        // a text that parses needs no lookahead over the whole text
        EXPECT_EQ(SettledInOnePass(test.Text, TqvTestEntry::RowPair), plain.Parsed);
    }
    // the pair is ruled out at the token after the close, whatever the bracket holds: the
    // single pass makes no more way points for a long inside than for a short one
    const auto pointsFor = [](int terms) {
        QString inside = QStringLiteral("1");
        for (int i = 0; i < terms; ++i)
            inside += QStringLiteral(" + 1");
        const long long before = TqvQBWayPointsCache::CreatedPoints();
        EXPECT_TRUE(SettledInOnePass("(" + inside + ") * 3", TqvTestEntry::RowPair));
        return TqvQBWayPointsCache::CreatedPoints() - before;
    };
    EXPECT_EQ(pointsFor(200), pointsFor(1));
}

// The same on texts drawn at random from the grammar's words, most of which fail
// somewhere: the furthest token must not move.
TEST(GeneratedParser, RandomTextsParseAsWithThePlainLookahead) {
    const char* const words[] = {"select", "a", "b", "1",   "(",     ")",     "+",   "*",
                                 "=",      "<", ",", "and", "or",    "not",   "in",  "like",
                                 "from",   "t", "x", "as",  "where", "union", "sum", "'s'"};
    std::mt19937 random(7);
    for (int n = 0; n < 1500; ++n) {
        QStringList text{QStringLiteral("select")};
        const int length = 1 + int(random() % 16);
        for (int i = 0; i < length; ++i)
            text << QString::fromLatin1(words[random() % std::size(words)]);
        const QString joined = text.join(QLatin1Char(' '));
        SCOPED_TRACE(joined.toStdString());
        const bool strict = n % 2 == 0;
        const TqvParseOutcome plain =
            Parse(joined, TqvTestEntry::Statement, TqvParseSettings::Plain(strict));
        EXPECT_EQ(Parse(joined, TqvTestEntry::Statement, TqvParseSettings::Shortcuts(15, strict)),
                  plain);
        EXPECT_EQ(Parse(joined, TqvTestEntry::Statement, TqvParseSettings::Shortcuts(5, strict)),
                  plain);
        EXPECT_EQ(Parse(joined, TqvTestEntry::Statement, TqvParseSettings::Shortcuts(31, strict)),
                  plain);
    }
}

// Brackets nested twice as deep cost the lookahead at most about four times the way
// points (no reading is followed again from every bracket outwards), and every point
// is freed when the parse ends.
TEST(GeneratedParser, NestingGrowsTheLookaheadPolynomially) {
    const auto pointsFor = [](int depth) {
        const long long before = TqvQBWayPointsCache::CreatedPoints();
        const int live = TqvQBWayPointsCache::LivePoints();
        EXPECT_TRUE(Parse("select " + Nested("select 1", depth) + " + 1 from t where " +
                          Nested("t.a = 1", depth))
                        .Parsed);
        EXPECT_EQ(TqvQBWayPointsCache::LivePoints(), live);
        return TqvQBWayPointsCache::CreatedPoints() - before;
    };
    const long long at10 = pointsFor(10);
    const long long at20 = pointsFor(20);
    const long long at40 = pointsFor(40);
    EXPECT_LT(at40, 4 * at20);
    EXPECT_LT(at20, 4 * at10);
}

} // namespace
