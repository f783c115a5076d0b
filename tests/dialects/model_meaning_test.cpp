// Statements loaded into the query model of every registered dialect and written back:
// the text the model writes means what was read. Sub-selects in calls and sorting items,
// sorting by position over derived tables and CTEs, CTE column lists, grouping by
// constants, selects without FROM, empty select lists and repeated sorting keys once
// read freed memory or were rewritten into another query. Each text the model writes
// loads again and is written back unchanged.

#include "kit/kit_application.h"

#include "qvsql_model.h"

#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialects_startup.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace model_meaning_tests {

struct TDialect {
    std::unique_ptr<TqvBaseSyntaxProvider> Provider;
    QString Name;
};

// What the model of a fresh offline component writes of the text; nothing when the
// dialect does not read it.
std::optional<QString> ModelText(TqvBaseSyntaxProvider* AProvider, const QString& AText) {
    TqvSqlModelRoad road(AProvider, QString());
    try {
        road.Load(AText);
    } catch (const EqvSQLError&) {
        return std::nullopt;
    }
    return road.Text();
}

// Lower case, every run of blanks one space, no quotes: the dialects' spelling and
// layout aside.
QString Plain(const QString& AText) {
    static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
    static const QRegularExpression kQuotes(QStringLiteral("[\"`\\[\\]]"));
    QString text = AText.toLower();
    text.replace(kQuotes, QString());
    text.replace(kBlanks, QStringLiteral(" "));
    text.replace(QStringLiteral("( "), QStringLiteral("("));
    text.replace(QStringLiteral(" )"), QStringLiteral(")"));
    return text.trimmed();
}

// A statement, what its model text holds and what it must not hold, both plain.
struct TMeaningCase {
    const char* Statement;
    std::vector<const char*> Holds;
    std::vector<const char*> Lacks;
};

class ModelMeaningTest : public ::testing::Test {
protected:
    // The start-up is balanced: other tests of the program count the registrations.
    static void SetUpTestSuite() {
        qvKitEnsureApplication();
        qvDialectsStartup();
        fDialects = new std::vector<TDialect>();
        for (std::unique_ptr<TqvBaseSyntaxProvider>& provider :
             GlobalSyntaxProvidersList()->NewProviders()) {
            const QString name = QString::fromLatin1(provider->metaObject()->className());
            fDialects->push_back({std::move(provider), name});
        }
    }
    static void TearDownTestSuite() {
        delete fDialects;
        fDialects = nullptr;
        qvDialectsShutdown();
    }
    static const std::vector<TDialect>& Dialects() { return *fDialects; }

    // Each case in every dialect that reads it: the model's text holds and lacks what the
    // case says, and reads back into the same text. Every case is read by some dialect.
    static void Check(const std::vector<TMeaningCase>& ACases) {
        ASSERT_FALSE(Dialects().empty());
        for (const TMeaningCase& meaning : ACases) {
            int reached = 0;
            for (const TDialect& dialect : Dialects()) {
                const QString statement = QString::fromUtf8(meaning.Statement);
                SCOPED_TRACE((dialect.Name + QStringLiteral(": ") + statement).toStdString());
                const std::optional<QString> first = ModelText(dialect.Provider.get(), statement);
                if (!first)
                    continue;
                ++reached;
                const QString plain = Plain(*first);
                for (const char* part : meaning.Holds)
                    EXPECT_TRUE(plain.contains(QString::fromUtf8(part))) << plain.toStdString();
                for (const char* part : meaning.Lacks)
                    EXPECT_FALSE(plain.contains(QString::fromUtf8(part))) << plain.toStdString();
                const std::optional<QString> second = ModelText(dialect.Provider.get(), *first);
                ASSERT_TRUE(second)
                    << "the model wrote text it cannot read: " << first->toStdString();
                EXPECT_EQ(second->toStdString(), first->toStdString());
            }
            EXPECT_GT(reached, 0) << "no dialect reads " << meaning.Statement;
        }
    }

private:
    static std::vector<TDialect>* fDialects;
};

std::vector<TDialect>* ModelMeaningTest::fDialects = nullptr;

// A qualified column in a sub-select that a row copies (a call, a sorting item, the
// left side of a condition) was bound to the original's source, freed after loading.
TEST_F(ModelMeaningTest, SubSelectsInCallsAndSortingItemsKeepTheirColumns) {
    Check({
        {"SELECT a FROM t ORDER BY (SELECT u.b FROM u)", {"order by (select u.b from u)"}, {}},
        {"SELECT a FROM t ORDER BY a + (SELECT u.b FROM u)",
         {"order by a + (select u.b from u)"},
         {}},
        {"SELECT a FROM t WHERE upper((SELECT u.c FROM u)) = 'X'",
         {"where upper((select u.c from u)) = 'x'"},
         {}},
        {"SELECT a FROM t WHERE coalesce((SELECT max(u.c) FROM u), 0) > 1",
         {"where coalesce((select max(u.c) from u), 0) > 1"},
         {}},
        {"SELECT a FROM t HAVING sum(CASE WHEN a IN (SELECT u.c FROM u) THEN 1 ELSE 0 END) > 0",
         {"(select u.c from u)", "having sum("},
         {}},
        {"SELECT WHERE sum(CAST(:p AS(2)) IN (SELECT t1.c FROM t1))",
         {"where sum(cast(:p as (2)) in (select t1.c from t1))"},
         {}},
        {"SELECT a FROM t WHERE CAST((SELECT u.c FROM u WHERE u.d IN (SELECT v.e FROM v)) AS int) "
         "IS NULL",
         {"where cast((select u.c from u where u.d in (select v.e from v)) as int) is null"},
         {}},
        {"SELECT count(*) FROM t GROUP BY upper((SELECT u.c FROM u))",
         {"group by upper((select u.c from u))"},
         {}},
    });
}

// Sorting by position over a derived table or a CTE sorts by the column at that
// position, also when the select list is t.* or c.*.
TEST_F(ModelMeaningTest, SortingByPositionOverDerivedTablesAndCTEs) {
    Check({
        {"select * from (select a, b from u) as t order by 2", {"order by t.b"}, {}},
        {"select * from (select a, b from u) as t order by 1 desc", {"order by t.a desc"}, {}},
        {"select * from (select a, b from u union select c, d from v) as t order by 2",
         {"order by t.b"},
         {}},
        {"with c as (select a, b from u) select * from c order by 2", {"order by c.b"}, {}},
        {"select t.* from (select a, b from u) t order by 2", {"order by t.b"}, {}},
        {"with c as (select a, b from u) select c.* from c order by 1", {"order by c.a"}, {}},
    });
}

// The model kept the query's meaning where it used to rewrite it.
TEST_F(ModelMeaningTest, RewritesKeepTheQuery) {
    Check({
        {"with c(x, y) as (select * from u) select * from c", {"with c(x, y) as"}, {}},
        {"with c(x, y, z) as (select *, 1 as k from u) select * from c",
         {"with c(x, y, z) as"},
         {}},
        {"select count(*) from t group by 'x'", {"group by 'x'"}, {}},
        // Unfinished: where FROM is required, a query without it would not read back.
        {"select a from", {"select a"}, {}},
        // Columns the model qualifies with a database (Informix writes it "db:").
        {"select db.sch.tbl.col, sch.tbl.col, tbl.col from db.sch.tbl", {"tbl.col"}, {}},
        {"select count(*) from t group by 1=1", {"group by 1 = 1"}, {}},
        {"select a, count(*) from t group by a, 'x'", {"group by a, 'x'"}, {}},
        {"select * where a = 1", {"select *", "where a = 1"}, {}},
        {"select * order by 1", {"select *", "order by 1"}, {}},
        {"select 1", {"select 1"}, {"from"}},
        {"select count() from t", {"count()"}, {"count(*)"}},
        {"SELECT * FROM . p ORDER BY p.c", {"order by p.c"}, {".p.c"}},
        {"with q1(x, y) as (select a, b, 1 from t) select * from q1",
         {"with q1(x, y) as"},
         {", )", ",)"}},
    });
}

// A select list read without items stays without them (it is not *), and a sorting key
// written twice stays twice, each with its own direction.
TEST_F(ModelMeaningTest, EmptySelectListsAndRepeatedSortingKeysAreKept) {
    Check({
        {"SELECT FROM t", {"select from t"}, {"*"}},
        {"SELECT FROM t WHERE a = 1", {"select from t where a = 1"}, {"*"}},
        {"SELECT FROM t GROUP BY a", {"select from t group by a"}, {"*"}},
        {"SELECT WHERE a = 1", {"select where a = 1"}, {"*"}},
        {"SELECT a FROM t ORDER BY a, a", {"order by a, a"}, {}},
        {"SELECT a, b FROM t ORDER BY a, b, a DESC", {"order by a, b, a desc"}, {}},
        {"SELECT a FROM t ORDER BY a DESC, a", {"order by a desc, a"}, {}},
        {"SELECT t.a FROM t ORDER BY t.a, a", {"order by t.a, a"}, {}},
        {"SELECT a FROM t ORDER BY a + 1, a + 1 DESC", {"order by a + 1, a + 1 desc"}, {}},
        {"SELECT * FROM t ORDER BY b, b DESC", {"select *", "order by b, b desc"}, {}},
    });
}

} // namespace model_meaning_tests
