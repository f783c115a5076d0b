// The dialect that scripts/new-dialect wrote for the sample tag: its one build line, its
// place in the registry, and the SELECT statements it reads with the grammar core alone.

#include "kit/dialect_session.h"
#include "qvsql_dialects.h"

#include "core/sql/core_startup.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/dialect_registration.h"
#include "dialects/sample/sample_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

// Both declarations stand outside the unnamed namespace, because the functions the registry test
// points to belong to the dialects' own code and not to this test.
QV_DECLARE_DIALECT(universal);
QV_DECLARE_DIALECT(sample);

namespace {

// Matched against whole lines by count and indexOf, so a change of a single blank in what the
// script writes makes the test fail.
const QString kSampleLine = QStringLiteral("quorvane_dialect(sample GRAMMARS sample.grammar)");

// Splits at '\n' alone: a final newline leaves an empty last entry and a '\r' stays on its line,
// so comparing two lists also compares their line ends. A file that does not open is recorded as a
// failure and the caller goes on with a list of one empty string.
QStringList LinesOf(const char* APath) {
    QFile file(QString::fromUtf8(APath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << APath;
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

TEST(NewDialectScript, AddsOneLineToTheBuildsDialectList) {
    const QStringList before = LinesOf(QV_DIALECTS_LIST);
    QStringList after = LinesOf(QV_SAMPLE_DIALECTS_LIST);
    // Exactly one match is asserted, not just expected, since the index found below is used to
    // read and remove an entry.
    ASSERT_EQ(after.count(kSampleLine), 1);
    const qsizetype at = after.indexOf(kSampleLine);
    // The line follows the other dialects' lines, before the library that links them.
    EXPECT_TRUE(after[at - 1].startsWith(QStringLiteral("quorvane_dialect(")));
    // With the new line taken out, the list must equal the original entry by entry, so a
    // reordered, rewritten or dropped line shows up as well.
    after.removeAt(at);
    EXPECT_EQ(after, before);
}

TEST(NewDialectScript, TheSampleTakesItsPlaceInTheRegistryAndIsFoundByName) {
    // The sample is passed first but expected at index 1, so the test passes only if the ordering
    // function moves it behind the universal dialect.
    const TqvDialectProvidersFunction dialects[] = {&QV_DIALECT_PROVIDERS_FUNCTION(sample),
                                                    &QV_DIALECT_PROVIDERS_FUNCTION(universal)};
    const std::vector<TqvDialectProvider> ordered = qvDialectProvidersInOrder(dialects);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[1].Place, TqvDialectPlace::SQL89);
    EXPECT_EQ(ordered[1].Class, &TqvSampleSyntaxProvider::staticMetaObject);

    // The global registry is filled, searched and emptied again between startup and shutdown. The
    // lookup has to come while the classes are registered, and it asks for "sample sql" although
    // the server name is "Sample SQL", so letter case must not matter.
    qvCoreStartup();
    TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    for (const TqvDialectProvider& provider : ordered)
        registry->RegisterSyntaxProvider(provider.Class);
    const std::unique_ptr<TqvBaseSyntaxProvider> found =
        qvSqlCreateDialect(QStringLiteral("sample sql"));
    // The registry is global, so the two classes are taken out again before other tests in the
    // same process can see them. The provider already created belongs to the unique_ptr and is
    // still read after the shutdown.
    for (const TqvDialectProvider& provider : ordered)
        registry->UnregisterSyntaxProvider(provider.Class);
    qvCoreShutdown();
    EXPECT_EQ(found->metaObject(), &TqvSampleSyntaxProvider::staticMetaObject);
    EXPECT_EQ(found->ServerName(), QStringLiteral("Sample SQL"));
}

// One text and the exact form it is printed in. Printing normalises keywords and spacing but keeps
// names as written: "sum(DISTINCT a)" becomes "Sum(Distinct a)", "DECIMAL(5, 2)" becomes
// "Decimal(5,2)", while the unknown function f stays "f".
struct TqvSampleText {
    const char* Text;
    const char* Printed; // null: the text does not parse
};

// The core's plain predicates, terms, names and aggregates, which a dialect with an empty
// grammar delta reads.
const TqvSampleText kTexts[] = {
    {"SELECT a FROM t", "Select a From t"},
    {"select d, t.ts, fn FROM s.t AS x", "Select d, t.ts, fn From s.t As x"},
    {"SELECT a FROM t WHERE (a = 1 OR b <> 2) AND c IS NOT NULL AND NOT d IS NULL",
     "Select a From t Where (a = 1 Or b <> 2) And c Is Not Null And Not d Is Null"},
    {"SELECT a FROM t WHERE a NOT LIKE 'x%' ESCAPE '!' AND b BETWEEN 1 AND 2",
     "Select a From t Where a Not Like 'x%' Escape '!' And b Between 1 And 2"},
    {"SELECT a FROM t WHERE a IN (1, 2) AND b NOT IN (SELECT b FROM u) AND EXISTS (SELECT 1)",
     "Select a From t Where a In (1, 2) And b Not In (Select b From u) And Exists(Select 1)"},
    {"SELECT a FROM t WHERE (a + 1) * 2 > ALL (SELECT b FROM u)",
     "Select a From t Where (a + 1) * 2 > All(Select b From u)"},
    {"SELECT COUNT(*), sum(DISTINCT a), max(b), f(a, ?) FROM t GROUP BY c HAVING min(b) < :p",
     "Select Count(*), Sum(Distinct a), Max(b), f(a, ?) From t Group By c Having Min(b) < :p"},
    {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END, CAST(a AS DECIMAL(5, 2)), (SELECT 1) FROM t",
     "Select Case When a = 1 Then 'x' Else 'y' End, Cast(a As Decimal(5,2)), (Select 1) From t"},
    {"SELECT {d '2024-01-02'}, {fn ucase(a)} FROM t",
     "Select {d '2024-01-02'}, {Fn ucase(a)} From t"},
    {"SELECT a b c FROM t", nullptr},
    {"SELECT a FROM t WHERE a", nullptr},
    {"SELECT a FROM t WHERE LIKE 'x'", nullptr},
    {"SELECT [a] FROM t", nullptr},
};

TEST(NewDialectScript, TheSampleReadsAndWritesWithTheGrammarCore) {
    // One session serves the whole table, so a text that throws must leave its context fit to
    // parse the next one.
    const TqvDialectSession session(std::make_unique<TqvSampleSyntaxProvider>());
    for (const TqvSampleText& sample : kTexts) {
        SCOPED_TRACE(sample.Text);
        const QString text = QString::fromUtf8(sample.Text);
        if (!sample.Printed) {
            EXPECT_THROW(session.Context()->ParseSelect(text), EqvSQLError);
            continue;
        }
        const std::unique_ptr<TSQLSelectStatement> statement = session.Context()->ParseSelect(text);
        // Stops the test here on a null statement, before it is handed on for printing.
        ASSERT_TRUE(statement);
        EXPECT_EQ(session.Sql(statement.get()), QString::fromUtf8(sample.Printed));
    }
}

} // namespace
