// The Firebird dialect on the throwaway Firebird 3 server (tests/fixtures/servers/firebird.sh),
// through isql-fb over a small schema: the field query as the provider sends it runs and reads a
// domain column's type as the domain's name, and every statement of the round-trip corpus,
// printed at svFirebird3, is prepared (SET PLANONLY ON) but those the corpus marks as outside
// Firebird 3.

#include "firebird_catalog_fixture.h"
#include "kit/firebird_isql.h"
#include "kit/kit_data.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/firebird/firebird_syntax_provider.h"

namespace firebird_tests {

// The schema of the round-trip corpus, and a table with a column on a domain. Dropped first, so
// that the test runs again on one server.
const char* const kDropSchema = R"(
drop procedure P;
drop procedure P0;
drop table T;
drop table U;
drop table V;
drop table W;
drop table "My Table";
drop table FB_ITEMS;
drop domain D_CODE;
commit;
)";
const char* const kCreateSchema = R"(
create domain D_CODE varchar(10);
create table T (A integer, B integer, C integer, D date, E integer, F integer, N integer,
  NAME varchar(20), S varchar(20), X integer, V integer, W integer);
create table U (A integer not null, B integer, C integer, D date, E integer, F integer,
  N integer, NAME varchar(20), S varchar(20), X integer, V integer, W integer,
  constraint PK_U primary key (A));
create table V (A integer, B integer, C integer, D date, E integer, F integer, N integer,
  NAME varchar(20), S varchar(20), X integer, V integer, W integer);
create table W (A integer, B integer, C integer, D date, E integer, F integer, N integer,
  NAME varchar(20), S varchar(20), X integer, V integer, W integer);
create index I1 on T (A);
create index I2 on T (B);
create table "My Table" ("Count" integer, "select" integer);
create table FB_ITEMS (ID integer not null primary key, CODE D_CODE, QTY integer default 7);
set term ^;
create procedure P (I integer, J varchar(10) = null) returns (C1 integer, C2 integer, A integer)
  as begin C1 = I; C2 = I; A = I; suspend; end^
create procedure P0 returns (A integer) as begin A = 1; suspend; end^
set term ;^
commit;
)";

// The note that marks the statement after it as outside Firebird 3 SQL, with the reason.
const QString kOutsideMark = QStringLiteral("-- outside Firebird 3:");

class FirebirdServerTest : public FirebirdCatalogTest, public ::testing::WithParamInterface<int> {
protected:
    static void CreateSchema() {
        qvFirebirdIsql(QString::fromLatin1(kDropSchema), false);
        qvFirebirdIsql(QString::fromLatin1(kCreateSchema));
    }
    // The corpus statements but those marked as outside Firebird 3.
    static QStringList FirebirdThreeStatements() {
        const QString text = qvKitReadText(qvKitPathBeside(__FILE__, QStringLiteral("corpus.sql")));
        QStringList statements;
        bool outside = false;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty())
                continue;
            if (line.startsWith(QStringLiteral("-- "))) {
                outside = outside || line.startsWith(kOutsideMark);
                continue;
            }
            if (!outside)
                statements << line;
            outside = false;
        }
        return statements;
    }
};

TEST_P(FirebirdServerTest, TheFieldQueryReadsADomainColumnAsTheDomain) {
    CreateSchema();
    auto* table = AddObject<TqvMetadataTable>(QString(), QStringLiteral("FB_ITEMS"));
    ServeRows(QStringLiteral("'FB_ITEMS'"), FieldColumns(), {});
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    ASSERT_EQ(Server().Opens().size(), 1);
    const QString output = qvFirebirdIsql(Server().Opens().front() + QStringLiteral(";\n"));
    for (const char* column :
         {"FIELD_NAME", "FIELD_TYPE", "FIELD_LENGTH", "FIELD_PRECISION",
          "FIELD_NOT_NULL_CONSTRAINT", "FIELD_DEFAULT_VALUE", "FIELD_PK", "FIELD_DESCRIPTION", "ID",
          "CODE", "QTY", "D_CODE", "LONG", "DEFAULT 7"})
        EXPECT_TRUE(output.contains(QString::fromLatin1(column), Qt::CaseInsensitive))
            << column << "\n"
            << output.toStdString();
}

TEST_P(FirebirdServerTest, EveryCorpusStatementAsPrintedPrepares) {
    CreateSchema();
    Provider()->SetServerVersion(TqvFirebirdVersions::svFirebird3);
    const QStringList statements = FirebirdThreeStatements();
    ASSERT_GT(statements.size(), 50);
    QString script = QStringLiteral("set planonly on;\n");
    for (const QString& statement : statements) {
        const auto tree = ParseStatement(statement);
        ASSERT_NE(tree, nullptr) << statement.toStdString();
        script += Sql(tree.get()) + QStringLiteral(";\n");
    }
    const QString output = qvFirebirdIsql(script, false, true);
    EXPECT_FALSE(output.contains(QStringLiteral("Statement failed"))) << output.toStdString();
}

// Under the servers' prefix: it runs where the throwaway servers run.
INSTANTIATE_TEST_SUITE_P(Servers, FirebirdServerTest, testing::Values(0));

} // namespace firebird_tests
