// What a dialect's single pass reads twice: where a decision waits on what follows a
// bracket (an EXISTS that may also be a function's name, a join's table before its ON),
// the lookahead steps over the bracket's inside, which the pass reads anyway. So the
// lookahead's work must not grow with what the bracket holds, in every dialect.

#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/engine/way_points.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class LookaheadWorkTest : public ::testing::Test {
protected:
    // The start-up is balanced: other tests of the program count the registrations.
    static void SetUpTestSuite() { qvDialectsStartup(); }
    static void TearDownTestSuite() { qvDialectsShutdown(); }

    // The way points reading the text makes, where the dialect reads it.
    static std::optional<long long> PointsFor(TqvBaseSyntaxProvider* AProvider,
                                              const QString& AText) {
        TqvBaseSQLContext context;
        context.SetSyntaxProvider(AProvider);
        const long long before = TqvQBWayPointsCache::CreatedPoints();
        try {
            if (!context.ParseSelect(AText))
                return std::nullopt;
        } catch (const EqvSQLError&) {
            return std::nullopt;
        }
        return TqvQBWayPointsCache::CreatedPoints() - before;
    }

    // A query of columns columns, each a small expression.
    static QString Query(int columns) {
        QStringList list;
        for (int i = 0; i < columns; ++i)
            list << QStringLiteral("u.c%1 + %1 AS c%1").arg(i);
        return QStringLiteral("SELECT %1 FROM u WHERE u.c0 > 1")
            .arg(list.join(QStringLiteral(", ")));
    }
};

TEST_F(LookaheadWorkTest, DecisionsPastABracketDoNotReadItsInside) {
    const char* const shapes[] = {
        "SELECT a FROM t WHERE EXISTS (%1) AND t.b = 1",
        "SELECT a FROM t WHERE t.b = 1 OR NOT EXISTS (%1)",
        "SELECT * FROM a INNER JOIN (%1) v ON v.c0 = a.x",
        "SELECT * FROM a JOIN (%1) v ON v.c0 = a.x WHERE a.y = 2",
    };
    constexpr int kFewColumns = 2;
    constexpr int kManyColumns = 30;
    int read = 0;
    for (const std::unique_ptr<TqvBaseSyntaxProvider>& provider :
         GlobalSyntaxProvidersList()->NewProviders()) {
        for (const char* shape : shapes) {
            const QString name = QString::fromLatin1(provider->metaObject()->className());
            SCOPED_TRACE(name.toStdString() + ": " + shape);
            const QString text = QString::fromLatin1(shape);
            const std::optional<long long> few =
                PointsFor(provider.get(), text.arg(Query(kFewColumns)));
            const std::optional<long long> many =
                PointsFor(provider.get(), text.arg(Query(kManyColumns)));
            ASSERT_EQ(few.has_value(), many.has_value());
            if (!few)
                continue; // the dialect has no such syntax
            ++read;
            EXPECT_EQ(*many, *few);
        }
    }
    EXPECT_GT(read, 0);
}

} // namespace
