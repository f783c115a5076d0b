// Oracle's table sources: ONLY, partitions and samples of a table, derived tables with a
// restriction, and the PARTITION BY of a partitioned outer join in the extender of the
// source's own class.

#include "oracle_test_fixture.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/oracle/oracle_nodes_extenders.h"
#include "dialects/oracle/oracle_parser.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/exceptions.h"

namespace oracle_tests {

// Parses SELECT texts with the Oracle grammar, takes one source out of the first FROM clause and
// checks its node class, its extender and the text written back from it. Plain tables and derived
// tables keep their Oracle clauses in extenders of different classes, so a test has to ask for the
// class that fits the source. The nodes are reached through raw pointers into the parsed
// statement, which therefore stays in a local variable until the last check. The server version
// and the context's syntax provider are shared state: a version must be set before the parse it
// should affect, and a swapped provider must be put back.
class OracleFromTest : public OracleTest {
protected:
    // The I-th source of the statement's first FROM clause.
    static TSQLFromSource* Source(TSQLSelectStatement* AStatement, int AIndex) {
        // The index counts from 0 and runs over joined sources too: in "t left join u" the table u
        // is source 1.
        return FirstSelect(AStatement)->From()->GetItems(AIndex);
    }
};

TEST_F(OracleFromTest, PartitionAndSampleGoIntoTheSourceExtender) {
    // The first source carries every part at once, the second only a percentage, so the parts that
    // may be left out are checked in both states.
    const auto statement = Parse(QStringLiteral(
        "select a from owner.t subpartition (p1) sample block (10.5) seed (1) x, u sample (5)"));
    TSQLFromSource* table = Source(statement.get(), 0);
    auto* extender = table->ExtenderAs<ToraSQLFromSourceExtender>();
    ASSERT_NE(extender, nullptr);
    ASSERT_NE(extender->Partition(), nullptr);
    EXPECT_EQ(extender->Partition()->PartitionType, opSubPartition);
    EXPECT_EQ(extender->Partition()->Partition()->Token(), "p1");
    ASSERT_NE(extender->Sample(), nullptr);
    EXPECT_TRUE(extender->Sample()->Block);
    // Percentage and seed are compared as text, so "10.5" comes back digit for digit with no
    // rounding.
    EXPECT_EQ(extender->Sample()->Percent, "10.5");
    EXPECT_EQ(extender->Sample()->Seed, "1");
    // The alias x ends the source: partition, sample and seed are written between the table name
    // and it.
    EXPECT_EQ(Sql(table), "owner.t SubPartition(p1) Sample Block (10.5) Seed (1) x");
    ToraSQLSampleClause* plain =
        Source(statement.get(), 1)->ExtenderAs<ToraSQLFromSourceExtender>()->Sample();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->Block);
    // Without SEED the text stays empty, and the written form "u Sample (5)" then has neither
    // Block nor Seed.
    EXPECT_TRUE(plain->Seed.isEmpty());
    EXPECT_EQ(Sql(Source(statement.get(), 1)), "u Sample (5)");
}

TEST_F(OracleFromTest, SampleSeedFromOracle10) {
    const QString text = QStringLiteral("select a from t sample (5) seed (1)");
    // The version has to be on the provider before Parse runs. The same text is refused at 9 and
    // accepted at 10, so the SEED part alone is not a syntax error.
    Provider()->SetServerVersion(TqvOracleSyntaxProvider::svOracle9);
    EXPECT_THROW(Parse(text), EqvSQLError);
    Provider()->SetServerVersion(TqvOracleSyntaxProvider::svOracle10);
    EXPECT_NO_THROW(Parse(text));
}

TEST_F(OracleFromTest, AKeywordAfterATableIsItsAlias) {
    // No bracket follows "sample", so the word cannot open a sample clause and is read as the
    // table's alias.
    const auto statement = Parse(QStringLiteral("select a from t sample"));
    TSQLFromSource* table = Source(statement.get(), 0);
    // The extender exists even though the table has no Oracle clause; only its Sample() is null.
    EXPECT_EQ(table->ExtenderAs<ToraSQLFromSourceExtender>()->Sample(), nullptr);
    ASSERT_NE(table->AliasToken(), nullptr);
    EXPECT_EQ(table->AliasToken()->Token(), "sample");
}

TEST_F(OracleFromTest, OnlyKeepsItsTable) {
    const auto statement = Parse(QStringLiteral("select a from only (s.t) partition (p) x"));
    auto* only = NodeAs<ToraSQLFromObjectOnly>(Source(statement.get(), 0));
    ASSERT_NE(only, nullptr);
    // Name parts are stored from the last to the first, so item 0 of s.t is the table "t" and not
    // the schema.
    EXPECT_EQ(only->FromObj()->GetItems(0)->Token(), "t");
    // Only s.t stands inside the brackets of ONLY; the partition and the alias follow them.
    EXPECT_EQ(Sql(only), "Only(s.t) Partition(p) x");
}

TEST_F(OracleFromTest, ARestrictionStaysInsideTheDerivedTable) {
    const auto statement =
        Parse(QStringLiteral("select a from (select a from t with read only) q"));
    auto* derived = NodeAs<TSQLFromQuery>(Source(statement.get(), 0));
    ASSERT_NE(derived, nullptr);
    // The restriction is looked up on the derived table's extender, although it is written inside
    // the brackets, after the inner select and before the alias q.
    auto* extender = derived->ExtenderAs<ToraSQLFromQueryExtender>();
    ASSERT_NE(extender, nullptr);
    ASSERT_NE(extender->SubQueryRestriction(), nullptr);
    EXPECT_EQ(extender->SubQueryRestriction()->RestrictionType, osrWithReadOnly);
    EXPECT_EQ(Sql(derived), "(Select a From t With Read Only) q");
}

// One TABLE(...) source with its expected text. WithoutBrackets is true when the argument is a
// bare name such as coll, and false for a call, even one with no arguments such as f().
struct TableCase {
    const char* Text;
    const char* Written; // the source as written back
    bool WithoutBrackets;
};

// TABLE of a collection is the name alone; of a function call, the call with its brackets,
// empty ones too.
const TableCase kTables[] = {
    {"select * from table(coll) c", "Table(coll) c", true},
    {"select * from table(s.t.nested) n", "Table(s.t.nested) n", true},
    {"select * from table(f()) x", "Table(f()) x", false},
    {"select * from table(pkg.f(1, p => 2))", "Table(pkg.f(1, p => 2))", false},
};

TEST_F(OracleFromTest, TableOfACollectionOrOfACall) {
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromUtf8(c.Text));
        auto* function = NodeAs<TSQLFromFunction>(Source(statement.get(), 0));
        // A failed ASSERT leaves the whole test, so the cases after it are not run; a failed
        // EXPECT lets the loop go on.
        ASSERT_NE(function, nullptr);
        EXPECT_EQ(function->WithoutBrackets, c.WithoutBrackets);
        EXPECT_EQ(Sql(function), c.Written);
        // Writing the copy shows whether Clone carries over what the text depends on. A copy that
        // mixed up a bare name and an empty call would turn "Table(f()) x" into another source.
        const std::unique_ptr<TSQLFromFunction> copy = function->Clone(Context());
        EXPECT_EQ(Sql(copy.get()), c.Written);
    }
}

// One join whose right side has a PARTITION BY. Written stops before the join condition, which the
// test cuts off.
struct PartitionCase {
    const char* Text;
    const char* Written; // the joined source as written back
};

// A table's partition list and a derived table's both keep their brackets; the derived
// table's goes into its own extender.
const PartitionCase kPartitionedJoins[] = {
    {"select * from t left join u partition by (u.k, u.j) on t.a = u.a",
     "u Partition By (u.k, u.j)"},
    {"select * from t left join u x partition by x.k on t.a = x.a", "u x Partition By x.k"},
    {"select * from t left join (select a, k from u) q partition by (q.k) on t.a = q.a",
     "(Select a, k From u) q Partition By (q.k)"},
};

TEST_F(OracleFromTest, PartitionedOuterJoinsKeepTheirPartitionList) {
    for (const PartitionCase& c : kPartitionedJoins) {
        SCOPED_TRACE(c.Text);
        const auto statement = Parse(QString::fromUtf8(c.Text));
        TSQLFromSource* joined = Source(statement.get(), 1);
        // The extender class depends on the kind of source: a derived table has
        // ToraSQLFromQueryExtender, a plain table ToraSQLFromSourceExtender. Both offer
        // QueryPartition(), but each has to be asked for by its own class.
        TastNodeWithList* partition =
            qvAstIsA<TSQLFromQuery>(joined)
                ? joined->ExtenderAs<ToraSQLFromQueryExtender>()->QueryPartition()
                : joined->ExtenderAs<ToraSQLFromSourceExtender>()->QueryPartition();
        ASSERT_NE(partition, nullptr);
        // Takes the first two fields between spaces: "Partition By (u.k, u.j)" gives "Partition
        // By", whether or not the list has brackets.
        EXPECT_EQ(Sql(partition).section(' ', 0, 1), "Partition By");
        const QString written = Sql(joined);
        // Cuts the text at the first " On ", so that a join condition written with the source does
        // not count. If there is none, indexOf gives -1 and left(-1) returns the whole text.
        EXPECT_EQ(written.left(written.indexOf(QStringLiteral(" On "))), c.Written);
    }
}

// The PARTITION BY list holds the brackets as symbols: Partition, By, "(", the values
// with their commas, ")".
TEST_F(OracleFromTest, BracketsOfAPartitionListAreItsSymbols) {
    // The clause stands on the left table of a right join here, so it belongs to source 0.
    const auto statement =
        Parse(QStringLiteral("select * from t partition by (a) right join u on t.a = u.a"));
    TastNodeWithList* partition =
        Source(statement.get(), 0)->ExtenderAs<ToraSQLFromSourceExtender>()->QueryPartition();
    ASSERT_NE(partition, nullptr);
    QStringList tokens;
    // The value a is not a TastToken, so the cast gives null and it drops out; the two words and
    // the two brackets are left.
    for (int i = 0; i < partition->Count(); ++i)
        if (auto* token = qvAstCast<TastToken>(partition->GetItems(i)))
            tokens << token->Token();
    EXPECT_EQ(tokens, (QStringList{"Partition", "By", "(", ")"}));
}

// With a provider that binds no Oracle extenders the parser refuses the clause rather
// than writing into an extender of another class.
TEST_F(OracleFromTest, WithoutTheOracleExtendersAPartitionIsRefused) {
    TqvUniversalSyntaxProvider universal;
    // Scanner and parser come from the Oracle provider, so the Oracle grammar reads the text; only
    // the context gets the universal provider.
    std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
    scanner->Init(QStringLiteral("select * from (select 1 k from dual) q partition by (q.k) "
                                 "right join t on 1 = 1"));
    std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
    // The context now refers to a local object, so the Oracle provider has to be set again before
    // this test ends.
    Context()->SetSyntaxProvider(&universal);
    // Run takes two callbacks, one that works out the ways and one that builds the select. The
    // refusal is expected as EqvException, while the version gate above expects EqvSQLError.
    EXPECT_THROW(parser->Run([&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); },
                             [&] { return parser->ParseSelect(); }),
                 EqvException);
    // Reached even when the check above fails, because EXPECT_THROW reports and goes on. Without
    // this line the context would keep a pointer to the destroyed universal provider.
    Context()->SetSyntaxProvider(Provider());
}

} // namespace oracle_tests
