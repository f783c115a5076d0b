// What a dialect writes of a text must mean what it read: no quantifier, ORDER BY or
// FILTER of a call, no literal's prefix, no interval qualifier, no quotes of a name and
// no part of a qualified name may be lost or read back as something else. Where a
// dialect has no reading that keeps the meaning, it refuses the text at a token.
// Each case names the dialects it holds in; every print must read back as itself.

#include "kit/dialect_session.h"

#include "core/sql/engine/sql_error.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "dialects/universal/universal_server_descriptors.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using TProviderFactory = std::function<std::unique_ptr<TqvBaseSyntaxProvider>()>;

const std::map<std::string, TProviderFactory>& Providers() {
    static const std::map<std::string, TProviderFactory> providers = {
        {"universal", [] { return std::make_unique<TqvUniversalSyntaxProvider>(); }},
        {"postgresql", [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); }},
        {"sqlite", [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); }},
        {"mssql", [] { return std::make_unique<TqvMSSQLSyntaxProvider>(); }},
        {"oracle", [] { return std::make_unique<TqvOracleSyntaxProvider>(); }},
        {"mysql", [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); }},
    };
    return providers;
}

// A text, the dialects it is read in (blank-separated), and what each writes of it; an
// expectation that starts with "!" is the token the text is refused at instead.
struct TMeaningCase {
    const char* Dialects;
    const char* Text;
    const char* Expected;
};

constexpr char kRefusedMark = '!';

// What the session makes of the text: its print, or the refused token after the mark.
QString Outcome(const TqvDialectSession& ASession, const QString& AText) {
    try {
        const auto statement = ASession.Context()->ParseSelect(AText);
        return ASession.Sql(statement.get());
    } catch (const EqvSQLError& error) {
        return QString(QLatin1Char(kRefusedMark)) + error.ErrorTokenValue();
    }
}

void ExpectOutcomes(const std::initializer_list<TMeaningCase>& ACases) {
    for (const TMeaningCase& one : ACases) {
        for (const QString& dialect :
             QString::fromLatin1(one.Dialects).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            SCOPED_TRACE(dialect.toStdString() + ": " + one.Text);
            const TqvDialectSession session(Providers().at(dialect.toStdString())());
            const QString outcome = Outcome(session, QString::fromUtf8(one.Text));
            EXPECT_EQ(outcome, QString::fromUtf8(one.Expected));
            if (!outcome.startsWith(QLatin1Char(kRefusedMark))) {
                EXPECT_EQ(Outcome(session, outcome), outcome) << "read back";
            }
        }
    }
}

TEST(PrintMeaningTest, CallsKeepDistinctOrderByAndFilterWhateverTheirName) {
    ExpectOutcomes({
        {"postgresql", "select array_agg(distinct x order by x) from t",
         "Select array_agg(Distinct x Order By x) From t"},
        {"postgresql", "select json_agg(distinct x) from t", "Select json_agg(Distinct x) From t"},
        {"postgresql", "select my_agg(x order by y desc) filter (where x > 0) from t",
         "Select my_agg(x Order By y Desc) Filter(Where x > 0) From t"},
        {"universal mysql sqlite mssql oracle", "select my_agg(distinct x) from t",
         "Select my_agg(Distinct x) From t"},
        {"postgresql", "select my_agg(distinct x) from t", "Select my_agg(Distinct x) From t"},
        // ALL is the default and stays unwritten
        {"universal postgresql mysql sqlite mssql oracle", "select my_agg(all x) from t",
         "Select my_agg(x) From t"},
    });
}

TEST(PrintMeaningTest, PrefixedLiteralsAreOneLiteralOrRefused) {
    ExpectOutcomes({
        {"postgresql mysql universal",
         "select x'41', b'0101', N'abc' from t where a = X'1f' or c = n'x'",
         "Select x'41', b'0101', N'abc' From t Where a = X'1f' Or c = n'x'"},
        {"mssql oracle", "select a from t where c = N'abc'", "Select a From t Where c = N'abc'"},
        // SQLite has no blob literals; its N and B before a string are a name and an alias
        {"sqlite", "select x'41' from t", "!x'41'"},
        {"sqlite", "select a from t where c = X'41'", "!X'41'"},
        {"oracle", "select x'41' from t", "!'41'"},
        // an introducer before a prefixed literal stays apart from its prefix
        {"mysql", "select a from t where b < date N 'a'", "Select a From t Where b < Date N 'a'"},
        {"mysql", "select a as x 'z', b as n 'y', c as _utf8 'w' from t",
         "Select a As x 'z', b As n 'y', c As _utf8'w' From t"},
    });
}

TEST(PrintMeaningTest, AnIntervalQualifierIsNoAlias) {
    ExpectOutcomes({
        {"postgresql", "select interval '9' hour from t", "Select Interval '9' Hour From t"},
        {"postgresql", "select a + interval '9' hour, interval '1' day to second from t",
         "Select a + Interval '9' Hour, Interval '1' Day To Second From t"},
        {"postgresql", "select a as hour from t", "Select a As hour From t"},
        {"postgresql", "select a hour from t", "!hour"},
    });
}

TEST(PrintMeaningTest, NamesKeepTheirLeftOutParts) {
    ExpectOutcomes({
        {"postgresql", "select a from acb...d", "Select a From acb...d"},
        {"mysql", "select a from . b", "Select a From .b"},
        {"mssql", "select a from .[fbo].[t] [t1]", "Select a From .fbo.t t1"},
        {"mssql", "select a from srv..sch.tbl", "Select a From srv..sch.tbl"},
        {"mssql", "select a from srv...tbl", "Select a From srv...tbl"},
    });
}

// A statement still being written may stop after its FROM keyword (the builder's new
// query reads so in the dialects that require FROM): it is written back unfinished, not as
// a finished statement that selects without FROM.
TEST(PrintMeaningTest, AnUnfinishedFromStaysUnfinished) {
    ExpectOutcomes({
        {"universal postgresql mysql sqlite mssql oracle", "select 1 from", "Select 1 From"},
        {"universal postgresql mysql sqlite mssql oracle",
         "select a from t where b in (select 1 from)",
         "Select a From t Where b In (Select 1 From)"},
    });
}

TEST(PrintMeaningTest, QuotedNamesOfFunctionsKeepTheirQuotes) {
    ExpectOutcomes({
        {"postgresql", "select \"COUNT\"(1), \"CHAR_LENGTH\"('x'), \"count\"(a) from t",
         "Select \"COUNT\"(1), \"CHAR_LENGTH\"('x'), Count(a) From t"},
        {"postgresql", "select \"COUNT\"(*) from t", "Select \"COUNT\"(*) From t"},
        {"mysql", "select `SCHEMA`() from t", "Select `SCHEMA`() From t"},
        // where letter case does not matter, only the quotes tell a function of the user's
        // from a built-in one or a keyword, whatever its spelling
        {"mssql", "select [TRANSLATE](a, 'b', 'c'), [Left](a, 1), [dbo].[f](a) from t",
         "Select [TRANSLATE](a, 'b', 'c'), [Left](a, 1), [dbo].[f](a) From t"},
        {"mssql", "select [COUNT](*), [Count](a) from t", "Select [COUNT](*), [Count](a) From t"},
        {"mysql", "select `Schema`(), `count`(a), `left`(a, 1) from t",
         "Select `Schema`(), `count`(a), `left`(a, 1) From t"},
        {"sqlite", "select [TRANSLATE](a), [Left](a, 1) from t",
         "Select [TRANSLATE](a), [Left](a, 1) From t"},
        {"mssql mysql", "select translate(a), count(a), left(a, 1) from t",
         "Select translate(a), count(a), Left(a, 1) From t"},
        {"mssql", "select dateadd(dd, 1, d), datepart(yy, d) from t",
         "Select DateAdd(dd, 1, d), DatePart(yy, d) From t"},
    });
}

TEST(PrintMeaningTest, AnAliasAfterAllColumnsOfATableIsKeptOrRefused) {
    ExpectOutcomes({
        {"postgresql", "select t.* x, s.t.* as y from s.t", "Select t.* As x, s.t.* As y From s.t"},
        {"postgresql universal mysql sqlite mssql oracle", "select t.* from t",
         "Select t.* From t"},
        {"universal mysql sqlite mssql oracle", "select t.* x from t", "!x"},
    });
}

TEST(PrintMeaningTest, AMethodOfANumberStaysApartFromIt) {
    ExpectOutcomes({
        {"mssql", "select top 2 .m() from t", "Select Top 2 .m() From t"},
    });
}

TEST(PrintMeaningTest, APositionalParameterPast32BitsIsRefusedAtItsToken) {
    ExpectOutcomes({
        {"postgresql", "select $2147483648", "!2147483648"},
        {"postgresql", "select $2147483647", "Select $2147483647"},
    });
}

// A server that folds unquoted names reads a mixed-case name unquoted as another one: the
// name keeps its quotes, in the server's own quotes, whichever quotes it was read in.
TEST(PrintMeaningTest, TheUniversalDialectKeepsQuotesWhereTheServerFoldsNames) {
    const struct {
        TqvUniversalSyntaxServerType Server;
        const char* Written;
    } servers[] = {
        {ustPostgreSQL, "Select \"MyTable\".\"Col\" From \"MyTable\""},
        {ustOracle, "Select \"MyTable\".\"Col\" From \"MyTable\""},
        {ustMySQL, "Select `MyTable`.`Col` From `MyTable`"},
    };
    for (const auto& server : servers) {
        for (const char* text : {"select \"MyTable\".\"Col\" from \"MyTable\"",
                                 "select [MyTable].[Col] from `MyTable`"}) {
            SCOPED_TRACE(qvUniversalServerTypeName(server.Server).toStdString() + ": " + text);
            const TqvDialectSession session(std::make_unique<TqvUniversalSyntaxProvider>());
            static_cast<TqvUniversalSyntaxProvider*>(session.Provider())
                ->SetUsedServer(server.Server);
            EXPECT_EQ(Outcome(session, QString::fromLatin1(text)),
                      QString::fromLatin1(server.Written));
        }
        // a statement read before the server was known
        const TqvDialectSession session(std::make_unique<TqvUniversalSyntaxProvider>());
        const auto statement = session.Context()->ParseSelect(
            QStringLiteral("select \"MyTable\".\"Col\" from \"MyTable\""));
        static_cast<TqvUniversalSyntaxProvider*>(session.Provider())->SetUsedServer(server.Server);
        EXPECT_EQ(session.Sql(statement.get()), QString::fromLatin1(server.Written));
    }
}

} // namespace
