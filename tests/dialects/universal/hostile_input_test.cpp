// Texts a tool may generate and a user paste: nesting at and past the limit, brackets
// around queries that every level can read two ways, lists of a hundred thousand items,
// and chains of operators up to the tree's depth limit and past it. Each gets a tree or a
// clear error, on the main thread and on a worker thread alike.

#include "universal_test_fixture.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/way_points.h"

#include <cstring>
#include <optional>
#include <thread>

namespace {

// A shape of text that nests: Lead, then Unit once per step, the Core, and Tail once
// per step. A step opens Levels levels, the first at Opener within its unit.
struct TNestingShape {
    const char* Lead;
    const char* Unit;
    int Opener;
    const char* Core;
    const char* Tail;
    int Levels = 1;

    QString Text(int ALevels) const {
        const int steps = (ALevels + Levels - 1) / Levels;
        return QString::fromLatin1(Lead) + QString::fromLatin1(Unit).repeated(steps) +
               QString::fromLatin1(Core) + QString::fromLatin1(Tail).repeated(steps);
    }
    // Where the token that opens the first level past the limit stands.
    qsizetype RefusedAt() const {
        const std::size_t stepsAtLimit = std::size_t(kqvMaxNestingDepth / Levels);
        return qsizetype(strlen(Lead) + strlen(Unit) * stepsAtLimit) + Opener;
    }
};

const TNestingShape kNestingShapes[] = {
    {"SELECT ", "(", 0, "1", ")"},
    {"", "SELECT (", 7, "SELECT 1", ")"},
    {"", "SELECT a FROM t WHERE a IN (", 27, "SELECT 1", ")"},
    {"", "SELECT * FROM (", 14, "SELECT 1 AS a", ") d"},
    {"SELECT a FROM t WHERE ", "(", 0, "a = 1", ")"},
    {"SELECT ", "CASE WHEN a = 1 THEN ", 0, "1", " END"},
    {"SELECT a FROM t WHERE ", "NOT ", 0, "a = 1", ""},
    {"SELECT ", "- ", 0, "1", ""},
    {"SELECT ", "((SELECT ", 0, "1", "))", 2},
};

class UniversalHostileInputTest : public UniversalTest {
protected:
    // Parses, prints, clones and prints the copy, parses the print and prints it again:
    // the three prints agree. Answers the print.
    QString RoundTrip(const QString& AText) {
        const std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(AText);
        const QString printed = Sql(statement.get());
        const std::unique_ptr<TastNodeBase> copy = statement->Clone(Context());
        EXPECT_EQ(Sql(static_cast<TastNode*>(copy.get())), printed);
        const std::unique_ptr<TSQLSelectStatement> again = Context()->ParseSelect(printed);
        EXPECT_EQ(Sql(again.get()), printed);
        return printed;
    }

    // The error a text raises; fails the test when it parses.
    std::optional<EqvSQLError> ErrorOf(const QString& AText) {
        try {
            Context()->ParseSelect(AText);
        } catch (const EqvSQLError& E) {
            return E;
        }
        ADD_FAILURE() << "parses";
        return std::nullopt;
    }
};

// At the limit every shape parses, prints, copies and frees; one level more is refused
// at the token that opens it.
TEST_F(UniversalHostileInputTest, NestingParsesAtTheLimitAndIsRefusedOneLevelPast) {
    for (const TNestingShape& shape : kNestingShapes) {
        SCOPED_TRACE(shape.Unit);
        RoundTrip(shape.Text(kqvMaxNestingDepth / 2));
        const std::optional<EqvSQLError> error = ErrorOf(shape.Text(kqvMaxNestingDepth + 1));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorMessage(), QStringLiteral("nesting too deep"));
        EXPECT_EQ(error->ErrorKind(), ekInvalidSelectStatement);
        EXPECT_EQ(error->ErrorPos().pos, shape.RefusedAt());
    }
}

// A worker thread has the platform's default stack; the deepest texts fit it as well.
TEST_F(UniversalHostileInputTest, NestingAtTheLimitFitsTheStackOfAWorkerThread) {
    for (const TNestingShape& shape : kNestingShapes) {
        SCOPED_TRACE(shape.Unit);
        const QString text = shape.Text(kqvMaxNestingDepth);
        const QString expected = RoundTrip(text);
        QString printed;
        std::thread worker([&] {
            TqvBaseSQLContext context;
            context.SetSyntaxProvider(Provider());
            const std::unique_ptr<TSQLSelectStatement> statement = context.ParseSelect(text);
            const std::unique_ptr<TastNodeBase> copy = statement->Clone(&context);
            printed = static_cast<TastNode*>(copy.get())->SimpleSQL(context.SQLBuilderExpression());
        });
        worker.join();
        EXPECT_EQ(printed,
                  Context()->ParseSelect(text)->SimpleSQL(Context()->SQLBuilderExpression()));
        EXPECT_FALSE(expected.isEmpty());
    }
}

// Brackets around a query read both as an operand's and as a query's at every level;
// the inside of each is read once, not once per reading of every level around it, and a
// reading that replays the inside does not copy it either. Past the depths where the
// group lookahead of a single pass still looks over the whole rest, the lookahead's
// work (way points made) grows about with the depth: twice as deep, less than twice
// the points.
TEST_F(UniversalHostileInputTest, BracketsAroundQueriesAreReadOncePerLevel) {
    const TNestingShape shapes[] = {
        {"", "SELECT ((", 0, "SELECT 1", "))", 2},
        {"SELECT a FROM t WHERE a = ", "((SELECT a FROM t WHERE a = ", 0, "1", "))", 2},
        {"SELECT a FROM t WHERE a IN ", "((SELECT a FROM t WHERE a IN ", 0, "(1)", "))", 2},
        {"SELECT ", "(((SELECT ", 0, "1", ")))", 3},
    };
    constexpr int kShallowBrackets = 96; // twice as many stay within the nesting limit
    const auto work = [&](const QString& AText) {
        const long long before = TqvQBWayPointsCache::CreatedPoints();
        EXPECT_NO_THROW(Context()->ParseSelect(AText)) << AText.toStdString();
        return TqvQBWayPointsCache::CreatedPoints() - before;
    };
    for (const TNestingShape& shape : shapes) {
        SCOPED_TRACE(shape.Unit);
        const long long shallow = work(shape.Text(kShallowBrackets));
        const long long deep = work(shape.Text(2 * kShallowBrackets));
        EXPECT_LT(deep, 2 * std::max(shallow, 1LL)) << shallow << " points, then " << deep;
    }
}

// Texts of AElements elements joined by ASeparator.
QString Joined(const char* AHead, const char* AItem, const char* ASeparator, int AElements,
               const char* ATail = "") {
    return QString::fromLatin1(AHead) + QString::fromLatin1(AItem) +
           (QString::fromLatin1(ASeparator) + QString::fromLatin1(AItem)).repeated(AElements - 1) +
           QString::fromLatin1(ATail);
}

// Long flat lists: a hundred thousand elements parse, copy and free without recursing
// once per element (copying and freeing keep a bounded number of levels on the stack);
// ten thousand also print and read back the same.
TEST_F(UniversalHostileInputTest, LongListsParseCopyAndFree) {
    const auto texts = [](int AElements) {
        return QStringList{
            Joined("SELECT a FROM t WHERE ", "a = 1", " AND ", AElements),
            Joined("SELECT a FROM t WHERE ", "a = 1", " OR ", AElements),
            Joined("SELECT a FROM t WHERE a IN (", "1", ", ", AElements, ")"),
            Joined("SELECT ", "a", ", ", AElements, " FROM t"),
            "SELECT a" + QString(AElements, QLatin1Char('\n')) + "FROM t",
        };
    };
    for (const QString& text : texts(100000)) {
        SCOPED_TRACE(text.left(40).toStdString());
        std::unique_ptr<TSQLSelectStatement> statement = Context()->ParseSelect(text);
        std::unique_ptr<TastNodeBase> copy = statement->Clone(Context());
        statement.reset();
        copy.reset();
    }
    for (const QString& text : texts(10000)) {
        SCOPED_TRACE(text.left(40).toStdString());
        EXPECT_FALSE(RoundTrip(text).isEmpty());
    }
}

// A chain of operators nests once per operator. Within the tree's depth limit it
// parses, prints, copies and reads back, on a worker thread as well; a hundred thousand
// operators are refused as nesting too deep, at an operand of the chain where the
// operands are names (literals keep no place: the first token then).
TEST_F(UniversalHostileInputTest, OperatorChainsNestUpToTheTreeLimit) {
    constexpr int kWithinLimit = kqvMaxTreeDepth - 100;
    const char* const chains[][3] = {
        {"1", " + ", "SELECT"}, {"'x'", " || ", "SELECT"}, {"a", " * ", "a"}};
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain[1]);
        const QString text = Joined("SELECT ", chain[0], chain[1], kWithinLimit, " FROM t");
        const QString printed = RoundTrip(text);
        QString printedOnWorker;
        std::thread worker([&] {
            TqvBaseSQLContext context;
            context.SetSyntaxProvider(Provider());
            printedOnWorker = context.ParseSelect(text)->SimpleSQL(context.SQLBuilderExpression());
        });
        worker.join();
        EXPECT_EQ(printedOnWorker,
                  Context()->ParseSelect(text)->SimpleSQL(Context()->SQLBuilderExpression()));
        const QString tooLong = Joined("SELECT ", chain[0], chain[1], 100000, " FROM t");
        const std::optional<EqvSQLError> error = ErrorOf(tooLong);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorMessage(), QStringLiteral("nesting too deep"));
        EXPECT_EQ(error->ErrorKind(), ekInvalidSelectStatement);
        EXPECT_EQ(tooLong.mid(error->ErrorPos().pos, error->ErrorTokenValue().size()),
                  QString::fromLatin1(chain[2]));
    }
}

// A tree of fewer inner nodes than the depth limit needs no walk; a larger one is walked
// until the nodes left could no longer nest past the limit. Beside a long flat list, a
// chain just past the limit is still found, whether the walk meets it first or last,
// and one within the limit parses.
TEST_F(UniversalHostileInputTest, ChainsPastTheTreeLimitAreFoundBesideLongLists) {
    const QString wide = Joined("", "b", ", ", 40000);
    const auto texts = [&](int AOperators) {
        const QString chain = Joined("", "a", " * ", AOperators + 1);
        return QStringList{"SELECT " + chain + ", " + wide + " FROM t",
                           "SELECT " + wide + ", " + chain + " FROM t"};
    };
    for (const QString& text : texts(kqvMaxTreeDepth + 10)) {
        const std::optional<EqvSQLError> error = ErrorOf(text);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->ErrorMessage(), QStringLiteral("nesting too deep"));
    }
    for (const QString& text : texts(kqvMaxTreeDepth - 100))
        EXPECT_NO_THROW(Context()->ParseSelect(text));
}

} // namespace
