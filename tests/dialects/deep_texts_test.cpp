// Texts that nest far deeper than anyone writes them, as a tool may generate them, read by
// every registered dialect: nested CASE expressions, runs of NOT and of signs, chains of
// casts, brackets. Each gets a tree or the clear error "nesting too deep" at a token of
// the text, on a worker thread with a quarter of the usual stack, never a crash; and
// nesting up to the bracket limit is never refused as too deep.

#include "model/stack_probe.h"

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// Far past every limit: a parser that recursed once per level without counting would
// overflow any stack it has here.
constexpr int kFarTooDeep = 20000;

#if defined(__SANITIZE_ADDRESS__) || !defined(QV_OPTIMISED_LIBRARIES)
// The sanitized and unoptimised builds check memory and logic, not the limits: their
// frames are several times larger, so they read chains a dialect accepts (and prints by
// recursion) at a smaller depth on the whole usual stack. The optimised builds prove the
// limits.
constexpr std::size_t kSmallStack = std::size_t(8) << 20;
constexpr int kChainDepth = 3000;
#else
// A quarter of the usual 8 MB stack of a thread.
constexpr std::size_t kSmallStack = std::size_t(2) << 20;
constexpr int kChainDepth = kFarTooDeep;
#endif

// Lead, Unit once per level, Core, Tail once per level, then End.
struct TDeepShape {
    const char* Lead;
    const char* Unit;
    const char* Core;
    const char* Tail;
    const char* End;

    QString Text(int ALevels) const {
        return QString::fromLatin1(Lead) + QString::fromLatin1(Unit).repeated(ALevels) +
               QString::fromLatin1(Core) + QString::fromLatin1(Tail).repeated(ALevels) +
               QString::fromLatin1(End);
    }
};

// Every dialect reads these at any depth within the limits (CASE where it has CASE).
const TDeepShape kEveryDialectShapes[] = {
    {"SELECT ", "(", "1", ")", " FROM t"},
    {"SELECT ", "CASE WHEN a = 1 THEN ", "1", " END", " FROM t"},
    {"SELECT ", "CASE WHEN a = 1 THEN 1 ELSE ", "2", " END", " FROM t"},
    {"SELECT a FROM t WHERE ", "NOT ", "a = 1", "", ""},
    {"SELECT a FROM t WHERE ", "(", "a = 1", ")", ""},
    {"SELECT ", "- ", "1", "", " FROM t"},
    {"SELECT a FROM t WHERE ", "a IN (SELECT a FROM t WHERE ", "a = 1", ")", ""},
};

// Casts and method calls that some dialects read as a chain, others not at all.
const TDeepShape kSomeDialectShapes[] = {
    {"SELECT ", "", "a", "::int", " FROM t"},
    {"SELECT ", "", "a", "::b()", " FROM t"},
    {"SELECT ", "", "a", "[1]", " FROM t"},
};

struct TDialect {
    std::unique_ptr<TqvBaseSyntaxProvider> Provider;
    QString Name;
};

// The dialects' start-up must have run.
std::vector<TDialect> RegisteredDialects() {
    std::vector<TDialect> dialects;
    for (std::unique_ptr<TqvBaseSyntaxProvider>& provider :
         GlobalSyntaxProvidersList()->NewProviders()) {
        const QString name = QString::fromLatin1(provider->metaObject()->className());
        dialects.push_back({std::move(provider), name});
    }
    return dialects;
}

// What reading a text on a small stack gave: its print, or the error.
struct TReading {
    std::optional<QString> Printed;
    std::optional<EqvSQLError> Error;
};

// Whether the dialect has the shape's syntax at all: MS Access has no CASE.
bool ReadsShape(const TDialect& ADialect, const TDeepShape& AShape) {
    return !(ADialect.Name == QStringLiteral("TqvMSAccessSyntaxProvider") &&
             std::string_view(AShape.Unit).starts_with("CASE"));
}

// Parses, prints, copies and frees on a thread with kSmallStack, then reads a plain
// statement with the same context.
TReading ReadOnSmallStack(TqvBaseSyntaxProvider* AProvider, const QString& AText) {
    TReading reading;
    TqvStackProbe::Run(kSmallStack, [&] {
        TqvBaseSQLContext context;
        context.SetSyntaxProvider(AProvider);
        TSQLBuilderFast builder;
        try {
            std::unique_ptr<TSQLSelectStatement> statement = context.ParseSelect(AText);
            reading.Printed = statement->SimpleSQL(&builder);
            const std::unique_ptr<TastNodeBase> copy = statement->Clone(&context);
            EXPECT_EQ(static_cast<TastNode*>(copy.get())->SimpleSQL(&builder), *reading.Printed);
        } catch (const EqvSQLError& E) {
            reading.Error = E;
        }
        // a refusal leaves the context's parsing as it was
        EXPECT_TRUE(context.ParseSelect(QStringLiteral("SELECT a FROM t")));
    });
    return reading;
}

bool IsTooDeep(const TReading& AReading) {
    return AReading.Error && AReading.Error->ErrorMessage() == qvNestingTooDeepMessage();
}

class DeepTextsTest : public ::testing::Test {
protected:
    // The start-up is balanced: other tests of the program count the registrations.
    static void SetUpTestSuite() {
        qvDialectsStartup();
        fDialects = new std::vector<TDialect>(RegisteredDialects());
    }
    static void TearDownTestSuite() {
        delete fDialects;
        fDialects = nullptr;
        qvDialectsShutdown();
    }
    static const std::vector<TDialect>& Dialects() { return *fDialects; }

private:
    static std::vector<TDialect>* fDialects;
};

std::vector<TDialect>* DeepTextsTest::fDialects = nullptr;

// Far past the limits each dialect refuses the text as nesting too deep, at a token of
// the text; a dialect that does not read a shape at all fails with another error.
TEST_F(DeepTextsTest, FarTooDeepIsRefusedAtATokenOfTheText) {
    ASSERT_FALSE(Dialects().empty());
    for (const TDialect& dialect : Dialects()) {
        for (const TDeepShape& shape : kEveryDialectShapes) {
            if (!ReadsShape(dialect, shape))
                continue;
            const QString text = shape.Text(kFarTooDeep);
            SCOPED_TRACE((dialect.Name + QStringLiteral(": ") + text.left(60)).toStdString());
            const TReading reading = ReadOnSmallStack(dialect.Provider.get(), text);
            ASSERT_TRUE(IsTooDeep(reading));
            EXPECT_EQ(reading.Error->ErrorKind(), ekInvalidSelectStatement);
            EXPECT_GT(reading.Error->ErrorPos().pos, 0);
            EXPECT_LT(reading.Error->ErrorPos().pos, text.size());
        }
        for (const TDeepShape& shape : kSomeDialectShapes) {
            const QString text = shape.Text(kChainDepth);
            SCOPED_TRACE((dialect.Name + QStringLiteral(": ") + text.left(60)).toStdString());
            const TReading reading = ReadOnSmallStack(dialect.Provider.get(), text);
            EXPECT_TRUE(reading.Printed || reading.Error);
        }
    }
}

// The stack a chain's print takes does not grow with the chain, in any build: a print
// that recursed once per link takes at least a frame per link, which a chain ten times as
// long shows however small the build's frames are (a RelWithDebInfo build once overflowed
// a 2 MB stack at 18,600 casts, below the tree-depth limit, while the optimised build
// passed). Texts are parsed on this thread and printed on a probe's thread.
TEST_F(DeepTextsTest, ChainsArePrintedInAStackThatDoesNotGrowWithTheChain) {
    constexpr int kShortChain = 200;
    constexpr int kLongChain = 10 * kShortChain;
    // Far less than the frames of the links added, a few bytes each at the least.
    constexpr std::size_t kSlackBytes = 4096;
    // Chains that nest to the left, read in a loop (SQL Server's "::" calls nest to the
    // right and are bounded by the parser's count of its own recursion instead).
    const TDeepShape shapes[] = {
        {"SELECT ", "", "a", "::int", " FROM t"},
        {"SELECT ", "", "a", "[1]", " FROM t"},
        {"SELECT ", "", "a", ".b()", " FROM t"},
        {"SELECT ", "", "a", " + 1", " FROM t"},
    };
    int printed = 0;
    for (const TDialect& dialect : Dialects()) {
        TqvBaseSQLContext context;
        context.SetSyntaxProvider(dialect.Provider.get());
        for (const TDeepShape& shape : shapes) {
            SCOPED_TRACE((dialect.Name + QStringLiteral(": ") + shape.Text(2)).toStdString());
            std::unique_ptr<TSQLSelectStatement> shortChain;
            std::unique_ptr<TSQLSelectStatement> longChain;
            try {
                shortChain = context.ParseSelect(shape.Text(kShortChain));
                longChain = context.ParseSelect(shape.Text(kLongChain));
            } catch (const EqvSQLError&) {
                continue; // a shape the dialect does not read
            }
            auto printStack = [&](TSQLSelectStatement* AStatement) {
                TSQLBuilderFast builder;
                return TqvStackProbe::Measure(kSmallStack,
                                              [&] { (void)AStatement->SimpleSQL(&builder); });
            };
            EXPECT_LE(printStack(longChain.get()), printStack(shortChain.get()) + kSlackBytes);
            ++printed;
        }
    }
    // Every dialect reads sums; PostgreSQL casts and subscripts, SQL Server method calls.
    EXPECT_GE(printed, int(Dialects().size()) + 3);
}

// Up to the bracket limit, every level of every shape is read: the count of the parser's
// own recursion leaves room for it in every dialect.
TEST_F(DeepTextsTest, NestingUpToTheBracketLimitIsRead) {
    for (const TDialect& dialect : Dialects()) {
        for (const TDeepShape& shape : kEveryDialectShapes) {
            if (!ReadsShape(dialect, shape))
                continue;
            const QString text = shape.Text(kqvMaxNestingDepth);
            SCOPED_TRACE((dialect.Name + QStringLiteral(": ") + text.left(60)).toStdString());
            const TReading reading = ReadOnSmallStack(dialect.Provider.get(), text);
            ASSERT_TRUE(reading.Printed) << reading.Error->ErrorMessage().toStdString();
            EXPECT_FALSE(reading.Printed->isEmpty());
        }
    }
}

// A chain of PostgreSQL's user operators nests once per operator. One longer than a tree
// may nest is refused before it is read, at the operand after the operator past the
// limit: reading it first took the lookahead seconds and a gigabyte for 300,000 operators.
// Blanks, line breaks and comments between the links do not hide the chain.
TEST_F(DeepTextsTest, AUserOperatorChainPastTheTreeLimitIsRefusedAtItsOperand) {
    constexpr int kPastTheLimit = 100;
    const struct {
        const char* Lead;
        const char* Link; // an operator and the operand it joins, last
        int OperandLength;
    } chains[] = {
        {"SELECT a", " || a", 1},
        {"SELECT 'x'", "||'x'", 3},
        {"SELECT 1", " /* c */ ||\n\"b\"", 3},
    };
    TqvPGSQLSyntaxProvider provider;
    for (const auto& chain : chains) {
        const QString lead = QString::fromLatin1(chain.Lead);
        const QString link = QString::fromLatin1(chain.Link);
        const QString text =
            lead + link.repeated(kqvMaxTreeDepth + kPastTheLimit) + QStringLiteral(" FROM t");
        SCOPED_TRACE(text.left(40).toStdString());
        const TReading reading = ReadOnSmallStack(&provider, text);
        ASSERT_TRUE(IsTooDeep(reading));
        EXPECT_EQ(reading.Error->ErrorPos().pos,
                  lead.size() + link.size() * kqvMaxTreeDepth - chain.OperandLength);
    }
}

} // namespace
