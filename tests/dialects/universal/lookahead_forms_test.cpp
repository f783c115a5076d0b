// The universal grammar's lookahead with its shortcuts (single-way forms, deep
// prediction, pruning, the failure memo) against the lookahead as the grammar states it:
// the same winner, decision by decision, and the same error token, on every statement of
// the corpus and on every cut of it. And the single pass against the two passes: the
// same decisions, tree and error token.

#include "dialects/universal/universal_test_fixture.h"
#include "kit/kit_data.h"

#include "core/sql/engine/base_scanner.h"

#include <iterator>
#include <random>

namespace {

QStringList CorpusStatements() {
    return qvKitReadStatements(
        qvKitPathBeside(__FILE__, QStringLiteral("../../fixtures/sql/universal_corpus.sql")));
}

struct TqvLookaheadOutcome {
    bool Parsed = false;
    QString Way;
    int BadToken = -1;

    bool operator==(const TqvLookaheadOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TqvLookaheadOutcome& outcome) {
    if (outcome.Parsed)
        return out << "way " << outcome.Way.toStdString();
    return out << "failed at token " << outcome.BadToken;
}

using TqvEntry = void (TqvBaseParser::*)(TqvWayPointsList&);

// The parser with the build pass's reading of decisions open, so that a test can take
// the winning way without building a tree.
class UniversalWayParser : public UNIVERSALParser {
public:
    using UNIVERSALParser::UNIVERSALParser;

    QString ReadWay() {
        const QString way = UnrollWayStr(Way()[Way().Count() - 1]);
        while (wpnum + 1 < Way().Count())
            NextDecision();
        return way;
    }
};

class UniversalLookaheadFormsTest : public UniversalTest {
protected:
    TqvLookaheadOutcome Lookahead(const QString& text, TqvEntry entry, bool shortcuts) {
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(text);
        auto parser = std::make_unique<UniversalWayParser>(scanner.get(), Context());
        parser->SetSingleWayLookahead(shortcuts);
        parser->SetPredictDeeply(shortcuts);
        parser->SetPruneEquivalentWays(shortcuts);
        parser->SetMemoizeFailedRules(shortcuts);
        TqvLookaheadOutcome outcome;
        outcome.Parsed =
            parser->RunLookahead([&](TqvWayPointsList& ways) { (parser.get()->*entry)(ways); });
        if (!outcome.Parsed) {
            outcome.BadToken = parser->BadToken();
            return outcome;
        }
        parser->Run([&](TqvWayPointsList& ways) { (parser.get()->*entry)(ways); },
                    [&] {
                        outcome.Way = parser->ReadWay();
                        return true;
                    });
        return outcome;
    }

    void ExpectSameAnswers(const QString& text) {
        SCOPED_TRACE(text.toStdString());
        for (TqvEntry entry :
             {&TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseExpressionWayCalc,
              &TqvBaseParser::ParseLogicalExpressionWayCalc}) {
            EXPECT_EQ(Lookahead(text, entry, true), Lookahead(text, entry, false));
        }
    }
};

TEST_F(UniversalLookaheadFormsTest, CorpusStatementsReadAsThePlainLookaheadReadsThem) {
    const QStringList corpus = CorpusStatements();
    ASSERT_FALSE(corpus.isEmpty());
    for (const QString& statement : corpus)
        ExpectSameAnswers(statement);
}

// Every statement cut after each of its words fails or parses at the same place.
TEST_F(UniversalLookaheadFormsTest, CutStatementsFailWhereThePlainLookaheadFails) {
    for (const QString& statement : CorpusStatements()) {
        for (qsizetype cut = statement.indexOf(QLatin1Char(' ')); cut > 0;
             cut = statement.indexOf(QLatin1Char(' '), cut + 1))
            ExpectSameAnswers(statement.left(cut));
    }
}

// Texts whose readings part only several tokens on: names of two to five parts, calls
// and columns, aliases, brackets of conditions and of expressions.
TEST_F(UniversalLookaheadFormsTest, ReadingsThatPartLateReadAsThePlainLookaheadReadsThem) {
    for (const char* text : {
             "SELECT a.b.c.d.e FROM a.b.c.d",
             "SELECT a.b.c.d FROM a.b.c x",
             "SELECT s.t.f(1), s.f(2), f(3), s.t.c FROM t",
             "SELECT a.b.* , c.d, e.f.g.* FROM t",
             "SELECT a = b, c d, 'x' = 1, e AS f FROM t",
             "SELECT a FROM t WHERE ((a.b) = (c.d)) AND ((a) IN (1, 2))",
             "SELECT a FROM t WHERE (a.b.c.d.e = 1",
             "SELECT a.b.c.d.e.f FROM t",
             "SELECT f(a.b.c, (g(h(1))) ) FROM t",
             "SELECT a FROM t WHERE a.b.",
         })
        ExpectSameAnswers(QString::fromLatin1(text));
}

// Long runs of line breaks and comments between two tokens, longer than the stretch the
// lookahead reads ahead at a time.
TEST_F(UniversalLookaheadFormsTest, LongRunsOfLayoutReadAsThePlainLookaheadReadsThem) {
    const QString breaks = QStringLiteral("\n").repeated(150);
    const QString comments = QStringLiteral("/* c */ -- d\n").repeated(80);
    for (const QString& text :
         {QStringLiteral("SELECT a") + breaks + QStringLiteral("FROM t"),
          QStringLiteral("SELECT a, ") + comments + QStringLiteral("b.c FROM t WHERE x = 1"),
          QStringLiteral("SELECT a FROM t") + comments, comments + QStringLiteral("SELECT 1"),
          QStringLiteral("SELECT a") + breaks + QStringLiteral("FROM") + breaks})
        ExpectSameAnswers(text);
}

// The lookahead reads a stretch of tokens ahead of those it looks at, not the whole text.
TEST_F(UniversalLookaheadFormsTest, ReadsTheTextOnlyAsFarAsItLooks) {
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    scanner->Init(QStringLiteral("SELECT a b c") + QStringLiteral(" d").repeated(500));
    auto parser = std::make_unique<UniversalWayParser>(scanner.get(), Context());
    ASSERT_FALSE(
        parser->RunLookahead([&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); }));
    EXPECT_EQ(parser->BadToken(), 6);
    EXPECT_NE(scanner->TokenIfRead(6), nullptr);
    EXPECT_EQ(scanner->TokenIfRead(200), nullptr);
}

// What a parse built: its decisions and its SQL, or the token it failed at.
struct TqvBuildOutcome {
    bool Parsed = false;
    QString Decisions;
    QString Sql;
    int BadToken = -1;

    bool operator==(const TqvBuildOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TqvBuildOutcome& outcome) {
    if (outcome.Parsed)
        return out << "decisions " << outcome.Decisions.toStdString() << " sql "
                   << outcome.Sql.toStdString();
    return out << "failed at token " << outcome.BadToken;
}

class UniversalOnePassTest : public UniversalLookaheadFormsTest {
protected:
    // The text through one entry pair, in one pass where it can be (onePass) or in two;
    // handedOver tells whether a single pass went over to the lookahead.
    template <class T>
    TqvBuildOutcome Build(const QString& text, TqvEntry wayCalc,
                          std::unique_ptr<T> (TqvBaseParser::*build)(), bool onePass,
                          bool* handedOver = nullptr) {
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(text);
        std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
        parser->SetOnePassAllowed(onePass);
        parser->SetRecordDecisions(true);
        TqvBaseParser* const p = parser.get();
        const std::unique_ptr<T> tree = p->RunInOnePass(
            [&](TqvWayPointsList& ways) { (p->*wayCalc)(ways); }, [&] { return (p->*build)(); });
        if (handedOver != nullptr)
            *handedOver = p->Way().Count() > 0;
        TqvBuildOutcome outcome;
        if (!tree) {
            outcome.BadToken = p->BadToken();
            return outcome;
        }
        outcome.Parsed = true;
        for (int decision : p->Decisions())
            outcome.Decisions += QString::number(decision) + QLatin1Char(' ');
        outcome.Sql = Sql(tree.get());
        return outcome;
    }

    void ExpectSameBuilds(const QString& text) {
        SCOPED_TRACE(text.toStdString());
        using P = TqvBaseParser;
        EXPECT_EQ(Build(text, &P::ParseSelectWayCalc, &P::ParseSelect, true),
                  Build(text, &P::ParseSelectWayCalc, &P::ParseSelect, false));
        EXPECT_EQ(Build(text, &P::ParseExpressionWayCalc, &P::ParseExpression, true),
                  Build(text, &P::ParseExpressionWayCalc, &P::ParseExpression, false));
        EXPECT_EQ(
            Build(text, &P::ParseLogicalExpressionWayCalc, &P::ParseLogicalExpression, true),
            Build(text, &P::ParseLogicalExpressionWayCalc, &P::ParseLogicalExpression, false));
    }

    // Whether the single pass over the statement went over to the lookahead.
    bool HandsOver(const QString& text) {
        bool handedOver = false;
        EXPECT_TRUE(Build(text, &TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect,
                          true, &handedOver)
                        .Parsed)
            << text.toStdString();
        return handedOver;
    }
};

// Texts drawn at random from the words of conditions, most of which fail somewhere:
// the resolvers that keep NOT and bracketed operands to one reading move no winner and
// no error token, and the single pass builds what the two passes build.
TEST_F(UniversalOnePassTest, RandomConditionsReadAndBuildAlike) {
    const char* const words[] = {"a",  "b.c",  "1",       "?",  "(",    "(",      ")",      ")",
                                 "+",  "=",    "<",       ",",  "and",  "or",     "not",    "not",
                                 "in", "like", "between", "is", "null", "exists", "select", "f("};
    std::mt19937 random(11);
    for (int n = 0; n < 600; ++n) {
        QStringList text{QStringLiteral("SELECT a FROM t WHERE")};
        const int length = 1 + int(random() % 12);
        for (int i = 0; i < length; ++i)
            text << QString::fromLatin1(words[random() % std::size(words)]);
        const QString joined = text.join(QLatin1Char(' '));
        ExpectSameAnswers(joined);
        ExpectSameBuilds(joined);
    }
}

TEST_F(UniversalOnePassTest, CorpusStatementsAndTheirCutsBuildAsInTwoPasses) {
    const QStringList corpus = CorpusStatements();
    ASSERT_FALSE(corpus.isEmpty());
    for (const QString& statement : corpus) {
        ExpectSameBuilds(statement);
        for (qsizetype cut = statement.indexOf(QLatin1Char(' ')); cut > 0;
             cut = statement.indexOf(QLatin1Char(' '), cut + 1))
            ExpectSameBuilds(statement.left(cut));
    }
}

// Where the tokens ahead leave a decision open, the group's own lookahead settles it when
// the other paths die within the group (a bracket that opens a value, not a query), and
// the pass goes on by itself; otherwise the pass goes over to the whole text's lookahead
// and replays its winning way from there on, keeping what it built.
TEST_F(UniversalOnePassTest, OpenDecisionsHandTheRestToTheLookahead) {
    const struct {
        const char* Text;
        bool HandsOver;
    } cases[] = {
        {"SELECT a, b.c, f(d) FROM t JOIN u ON t.a = u.b WHERE NOT a LIKE 'x' AND (b) = 1", false},
        {"SELECT a FROM t WHERE NOT (a = 1) OR (b + 1) * 2 > (c)", false},
        {"SELECT a.b.c.d.e FROM t", true},
        {"SELECT x FROM t WHERE a.b.c.d.e = 1 AND (b = 2)", true},
        {"SELECT a FROM t WHERE (? + 1) = 2", false},
    };
    for (const auto& test : cases) {
        const QString text = QString::fromLatin1(test.Text);
        EXPECT_EQ(HandsOver(text), test.HandsOver) << test.Text;
        ExpectSameBuilds(text);
    }
}

// One parser reads text after text: what it read ahead in one text never answers for
// the next, whose tokens stand at the same places with other kinds.
TEST_F(UniversalOnePassTest, AParserReadingTextAfterTextReadsEachAfresh) {
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
    TqvBaseParser* const p = parser.get();
    for (const char* text :
         {"SELECT a.b", "SELECT a.b(1)", "SELECT a.b", "SELECT a(1), b FROM t"}) {
        SCOPED_TRACE(text);
        const QString sql = QString::fromLatin1(text);
        scanner->Init(sql);
        const std::unique_ptr<TSQLSelectStatement> tree =
            p->RunInOnePass([&](TqvWayPointsList& ways) { p->ParseSelectWayCalc(ways); },
                            [&] { return p->ParseSelect(); });
        ASSERT_TRUE(tree);
        EXPECT_EQ(p->Way().Count(), 0) << "the single pass went over to the lookahead";
        EXPECT_EQ(
            Sql(tree.get()),
            Build(sql, &TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect, true).Sql);
    }
}

TEST_F(UniversalOnePassTest, ReadingsThatPartLateAndFailuresBuildAsInTwoPasses) {
    for (const char* text : {
             "SELECT a.b.c.d.e FROM a.b.c.d",
             "SELECT s.t.f(1), s.f(2), f(3), s.t.c FROM t",
             "SELECT a = b, c d, 'x' = 1, e AS f FROM t",
             "SELECT a FROM t WHERE ((a.b) = (c.d)) AND ((a) IN (1, 2))",
             "SELECT a FROM t WHERE (a.b.c.d.e = 1",
             "SELECT a FROM t WHERE NOT NOT a IN (1) AND NOT LIKE 'x'",
             "SELECT a FROM t LIMIT 10",
             "SELECT a FROM t WHERE a = 'abc",
             "SELECT a FROM t WHERE a.b.",
             ";; SELECT 1 ;;",
         })
        ExpectSameBuilds(QString::fromLatin1(text));
}

} // namespace
